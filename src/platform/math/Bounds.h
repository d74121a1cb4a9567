#pragma once
// Bounds: an axis-aligned box given by its lowest and highest corners. A default box is empty
// (min above max) until something is encapsulated.

#include "platform/math/Math.h"

namespace rollover {

struct Bounds {
    Vector3 min{1, 1, 1};
    Vector3 max{-1, -1, -1};

    // The box of centre c and half-size e (e is taken as absolute).
    [[nodiscard]] static Bounds FromCenterExtents(const Vector3& c, const Vector3& e) {
        const Vector3 a = glm::abs(e);
        return Bounds{c - a, c + a};
    }

    [[nodiscard]] bool empty() const { return min.x > max.x; }
    [[nodiscard]] Vector3 center() const { return (min + max) * 0.5f; }
    [[nodiscard]] Vector3 size() const { return empty() ? Vector3{0, 0, 0} : max - min; }
    // Half the size on each axis.
    [[nodiscard]] Vector3 extents() const { return size() * 0.5f; }
    // True when p lies inside or on the box.
    [[nodiscard]] bool Contains(const Vector3& p) const {
        return !empty() && p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y &&
               p.z <= max.z;
    }
    void Encapsulate(const Vector3& p);
    void Encapsulate(const Bounds& b);
    // The box around this one after an affine transform.
    [[nodiscard]] Bounds Transformed(const Matrix4& m) const;
};

}  // namespace rollover
