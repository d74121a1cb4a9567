#pragma once
// Bounds: an axis-aligned box in world space, given by its centre and half-size (extents).

#include "platform/math/Math.h"

namespace rollover {

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};  // half the size on each axis, never negative

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& e) : center(c), extents(e) {}

    [[nodiscard]] Vector3 min() const { return center - extents; }
    [[nodiscard]] Vector3 max() const { return center + extents; }
    [[nodiscard]] Vector3 size() const { return extents * 2.0f; }
    // True when p lies inside or on the box.
    [[nodiscard]] bool Contains(const Vector3& p) const {
        const Vector3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
};

}  // namespace rollover
