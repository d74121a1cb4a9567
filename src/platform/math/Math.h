#pragma once
// Vector maths in the world's conventions: left-handed, y up, angles in degrees.
// Vectors and quaternions are glm's; the helpers here fix the Euler order (z, then x, then y,
// about the parent's axes), its read-back and the text forms used in logs and dumps.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <limits>
#include <string>

namespace rollover {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline const Vector3 kZero{0, 0, 0};
inline const Vector3 kOne{1, 1, 1};
inline const Vector3 kUp{0, 1, 0};
inline const Vector3 kDown{0, -1, 0};
inline const Vector3 kRight{1, 0, 0};
inline const Vector3 kLeft{-1, 0, 0};
inline const Vector3 kForward{0, 0, 1};
inline const Vector3 kBack{0, 0, -1};
inline const Quaternion kIdentity{1, 0, 0, 0};

// a + b, held at the ends of int's range instead of overflowing (counts and indices read from
// saves and content can be anything).
[[nodiscard]] constexpr int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

// Rotation from Euler angles in degrees: z first, then x, then y (q = qy * qx * qz).
[[nodiscard]] Quaternion Euler(const Vector3& degrees);
[[nodiscard]] inline Quaternion Euler(float x, float y, float z) {
    return Euler(Vector3{x, y, z});
}
// Euler angles of a rotation: x taken in [-90, 90] (z = 0 at gimbal lock), then every angle
// normalised to [0, 360).
[[nodiscard]] Vector3 ToEuler(const Quaternion& q);
// Rotation of `degrees` about `axis` (need not be normalised; a zero axis gives the identity).
[[nodiscard]] Quaternion AngleAxis(float degrees, const Vector3& axis);
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
[[nodiscard]] Quaternion LookRotation(const Vector3& forward, const Vector3& up = kUp);
// Angle in degrees between two rotations, in [0, 180].
[[nodiscard]] float Angle(const Quaternion& a, const Quaternion& b);

// Angle normalised to [0, 360).
[[nodiscard]] float NormalizeAngle(float degrees);
// Signed shortest difference from `a` to `b` in degrees, in (-180, 180].
[[nodiscard]] float DeltaAngle(float a, float b);

[[nodiscard]] inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
[[nodiscard]] inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
[[nodiscard]] inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
[[nodiscard]] inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
[[nodiscard]] inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
[[nodiscard]] inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
[[nodiscard]] inline float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}
[[nodiscard]] inline float Magnitude(const Vector3& v) {
    return glm::length(v);
}
// Unit vector along v, or zero for a (near) zero vector.
[[nodiscard]] Vector3 Normalized(const Vector3& v);
[[nodiscard]] inline bool Approximately(float a, float b, float eps = 1e-5f) {
    return (a > b ? a - b : b - a) <= eps;
}
[[nodiscard]] bool Approximately(const Vector3& a, const Vector3& b, float eps = 1e-5f);
// True when both describe the same rotation (q and -q are the same).
[[nodiscard]] bool SameRotation(const Quaternion& a, const Quaternion& b, float eps = 1e-5f);

// Translation * rotation * scale.
[[nodiscard]] Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

// "(x, y, z)" with two decimals, e.g. "(15.00, 135.00, 0.00)".
[[nodiscard]] std::string ToString(const Vector3& v);
[[nodiscard]] std::string ToString(const Vector2& v);
// Shortest text that reads back to exactly the same float: "0.75", "15", "-0.1".
[[nodiscard]] std::string FormatFloat(float v);
// The same text made with printf and strtof, for standard libraries without floating-point
// std::to_chars (the web build's); FormatFloat uses it there.
[[nodiscard]] std::string FormatFloatPortable(float v);

}  // namespace math

// A colour with four components from 0 to 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float rv, float gv, float bv, float av = 1.0f) : r(rv), g(gv), b(bv), a(av) {}

    // From 8-bit components, e.g. Color::FromBytes(255, 128, 0).
    [[nodiscard]] static constexpr Color FromBytes(int rv, int gv, int bv, int av = 255) {
        return Color(rv / 255.0f, gv / 255.0f, bv / 255.0f, av / 255.0f);
    }
    [[nodiscard]] static Color Lerp(const Color& from, const Color& to, float t);

    friend bool operator==(const Color&, const Color&) = default;

    static const Color white, black, red, green, blue, yellow, clear, gray;
};

// A ray: origin and unit direction.
struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(math::Normalized(d)) {}
    [[nodiscard]] Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A plane: unit normal and distance such that dot(normal, p) + distance = 0 on the plane.
struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;

    Plane() = default;
    Plane(const Vector3& inNormal, const Vector3& inPoint);
    [[nodiscard]] float GetDistanceToPoint(const Vector3& p) const { return glm::dot(normal, p) + distance; }
    // Distance along the ray to the plane; false when the ray is parallel or points away.
    [[nodiscard]] bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace rollover
