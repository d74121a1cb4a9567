/*
 * Converts between Euler angles, quaternions and matrices, turns vectors and floats into text, and
 * holds the colour and plane code. Euler and ToEuler are a pair: the read-back relies on the exact
 * product order used to build the rotation, so the two must change together. Angles come in and go
 * out in degrees and become radians only around the trigonometric calls. Quaternions are compared
 * through the absolute value of their dot product, because q and -q turn a vector the same way.
 */
#include "platform/math/Math.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace rollover {
namespace math {

Quaternion Euler(const Vector3& d) {
    const Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, Vector3{1, 0, 0});
    const Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, Vector3{0, 1, 0});
    const Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, Vector3{0, 0, 1});
    return qy * qx * qz;
}

// fmod keeps the sign of its input, so -90 stays -90 and needs the addition to become 270, while
// 725 gives 5 directly.
float NormalizeAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    // Tiny negative rounding shows up as 360 after the addition; fold it back to 0.
    if (a > 359.9999f) a = 0.0f;
    return a + 0.0f;  // -0 reads as 0
}

// From 350 to 10 the raw difference is -340, which becomes 20. The uneven comparisons leave 180
// alone and turn -180 into 180, so a half turn has one answer.
float DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

Vector3 ToEuler(const Quaternion& qIn) {
    const Quaternion q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    // M = Ry * Rx * Rz, so row 1, column 2 is -sin(x).
    const float m12 = m[2][1];
    float x, y, z;
    // Near x = ±90 the cosine of x vanishes and both atan2 calls in the other branch would work on
    // values close to zero. Only a combination of y and z is still determined there, so z is set
    // to 0 and y carries the whole turn.
    if (m12 <= -0.99999f || m12 >= 0.99999f) {
        x = m12 < 0 ? 90.0f : -90.0f;
        z = 0.0f;
        // With z = 0: column 0 is (cos y, 0, -sin y).
        y = std::atan2(-m[0][2], m[0][0]) * kRad2Deg;
    } else {
        x = std::asin(Clamp(-m12, -1.0f, 1.0f)) * kRad2Deg;
        // Both arguments carry the same factor cos(x), which is positive in this branch, so it
        // cancels out in atan2. The same holds for z below.
        y = std::atan2(m[2][0], m[2][2]) * kRad2Deg;
        z = std::atan2(m[0][1], m[1][1]) * kRad2Deg;
    }
    return Vector3{NormalizeAngle(x), NormalizeAngle(y), NormalizeAngle(z)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const float len = glm::length(axis);
    if (len < 1e-12f) return kIdentity;
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = Normalized(forward);
    if (glm::length(f) < 1e-6f) return kIdentity;
    // up × forward gives right in this convention: (0,1,0) × (0,0,1) = (1,0,0).
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward is parallel to up: pick any perpendicular right.
        r = glm::cross(std::fabs(f.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0}, f);
    }
    r = glm::normalize(r);
    // Already of unit length, since f and r are perpendicular unit vectors.
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

// The dot product is the cosine of half the angle: rotations 90 degrees apart give about 0.707,
// acos gives 45, and doubling restores 90. The clamp keeps a dot product rounded just above 1 from
// making acos return NaN.
float Angle(const Quaternion& a, const Quaternion& b) {
    const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2.0f * std::acos(Clamp(d, 0.0f, 1.0f)) * kRad2Deg;
}

Vector3 Normalized(const Vector3& v) {
    const float len = glm::length(v);
    return len > 1e-12f ? v / len : Vector3{0, 0, 0};
}

bool Approximately(const Vector3& a, const Vector3& b, float eps) {
    return Approximately(a.x, b.x, eps) && Approximately(a.y, b.y, eps) && Approximately(a.z, b.z, eps);
}

// eps applies to the cosine of the half angle, not to degrees: at 1e-5, rotations up to about half
// a degree apart count as the same.
bool SameRotation(const Quaternion& a, const Quaternion& b, float eps) {
    return std::fabs(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))) - 1.0f) <= eps;
}

Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4 m = glm::mat4_cast(rotation);
    // Scaling the columns equals multiplying by the scale matrix on the right, so scale acts
    // before rotation.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

namespace {
std::string Fixed2(float v) {
    char buf[64];
    // Avoid "-0.00" for values that round to zero.
    if (std::fabs(v) < 0.005f) v = 0.0f;
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}
}  // namespace

std::string ToString(const Vector3& v) {
    return "(" + Fixed2(v.x) + ", " + Fixed2(v.y) + ", " + Fixed2(v.z) + ")";
}

std::string ToString(const Vector2& v) {
    return "(" + Fixed2(v.x) + ", " + Fixed2(v.y) + ")";
}

std::string FormatFloat(float v) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc{}) return "0";
    // to_chars writes no terminating zero, so the string is built from the range.
    return std::string(buf, end);
#else
    return FormatFloatPortable(v);
#endif
}

std::string FormatFloatPortable(float v) {
    if (std::isnan(v)) return std::signbit(v) ? "-nan" : "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    if (v == 0) return std::signbit(v) ? "-0" : "0";
    // The fewest significant digits that read back as v, in scientific form ("d.ddde+XX").
    char sci[32];
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(v));
        if (std::strtof(sci, nullptr) == v) break;
    }
    // When 8 digits were not enough, the loop ends with digits at 9 and sci still holds the
    // 8-digit text; this prints the ninth, which is sufficient for any float.
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(v));
    std::string text(sci);
    const size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    const bool negative = v < 0;
    std::string mantissa;  // the significant digits alone
    for (size_t i = 0; i < e; ++i) {
        if (text[i] >= '0' && text[i] <= '9') mantissa += text[i];
    }
    // Plain form: fixed notation unless scientific is shorter (ties go to fixed), with the exact
    // integer when the value is one.
    const size_t sciLength = text.size();
    std::string fixed;
    // No digits fall after the point, so the value is whole: 1500 is "1.5e+03", with 2 digits and
    // exponent 3. Printing with %.0f gives the true digits of large values instead of padding the
    // shortened mantissa with zeros.
    if (exponent >= digits - 1) {
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(v));
        fixed = whole;
    } else if (exponent < 0) {
        // For -0.05 the exponent is -2, so one zero goes between "0." and the mantissa "5".
        fixed = std::string(negative ? "-" : "") + "0." +
                std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    } else {
        // For 12.5 the mantissa is "125" and the exponent 1, so the point goes after two digits.
        fixed = std::string(negative ? "-" : "") + mantissa.substr(0, static_cast<size_t>(exponent) + 1) +
                "." + mantissa.substr(static_cast<size_t>(exponent) + 1);
    }
    // 0.001 ties with "1e-03" at five characters and stays fixed; 0.0001 is longer than "1e-04"
    // and becomes scientific.
    return fixed.size() <= sciLength ? fixed : text;
}

}  // namespace math

// The constexpr constructor makes these constants ready before any dynamic initialiser in another
// source file runs.
const Color Color::white{1, 1, 1, 1};
const Color Color::black{0, 0, 0, 1};
const Color Color::red{1, 0, 0, 1};
const Color Color::green{0, 1, 0, 1};
const Color Color::blue{0, 0, 1, 1};
const Color Color::yellow{1, 0.92f, 0.016f, 1};
const Color Color::clear{0, 0, 0, 0};
const Color Color::gray{0.5f, 0.5f, 0.5f, 1};

Color Color::Lerp(const Color& from, const Color& to, float t) {
    t = math::Clamp01(t);
    return Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                 from.a + (to.a - from.a) * t);
}

Plane::Plane(const Vector3& inNormal, const Vector3& inPoint)
    : normal(math::Normalized(inNormal)), distance(-glm::dot(math::Normalized(inNormal), inPoint)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float denom = glm::dot(ray.direction, normal);
    // Solves dot(normal, origin + direction * t) + distance = 0 for t. From height 5 straight down
    // onto the plane y = 0, num and denom are -5 and -1, so enter is 5.
    const float num = -glm::dot(ray.origin, normal) - distance;
    if (std::fabs(denom) < 1e-7f) {
        enter = 0;
        return false;
    }
    enter = num / denom;
    // When the plane lies behind, enter still receives the negative distance. An origin exactly on
    // the plane gives 0 and counts as no hit.
    return enter > 0;
}

}  // namespace rollover
