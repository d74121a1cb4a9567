/*
 * Grows boxes around points or other boxes, and finds the box around a transformed one without
 * visiting its eight corners.
 */
#include "platform/math/Bounds.h"

namespace rollover {

void Bounds::Encapsulate(const Vector3& p) {
    if (empty()) {
        min = max = p;
        return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Bounds::Encapsulate(const Bounds& b) {
    // An empty box's inverted corners would otherwise be added as real points.
    if (b.empty()) return;
    Encapsulate(b.min);
    Encapsulate(b.max);
}

Bounds Bounds::Transformed(const Matrix4& m) const {
    if (empty()) return *this;
    // Centre and extents: the transformed half-size is |M3| times the half-size.
    const Vector3 c = Vector3(m * Vector4(center(), 1.0f));
    const Vector3 e = (max - min) * 0.5f;
    Vector3 r{0, 0, 0};
    for (int col = 0; col < 3; ++col) {
        const Vector3 axis = Vector3(m[col]);
        // Absolute values stop negative axis components from cancelling: a half-size of 2 along x,
        // turned 90 degrees about z, adds 2 along y.
        r += glm::abs(axis) * e[col];
    }
    Bounds out;
    out.min = c - r;
    out.max = c + r;
    return out;
}

}  // namespace rollover
