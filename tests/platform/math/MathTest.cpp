// The world's conventions: Euler order and read-back, left-handed directions, text forms, and the
// seeded generator's ranges.

#include <gmock/gmock.h>

#include <cstdint>
#include <cstring>
#include <set>

#include "platform/math/Math.h"
#include "platform/math/Random.h"

namespace rollover {
namespace {

TEST(MathTest, EulerAnglesApplyZThenXThenYAndReadBackNormalised) {
    // q = qy * qx * qz: a vector is turned about z first.
    const Quaternion q = math::Euler(30, 40, 50);
    const Quaternion composed = math::AngleAxis(40, math::kUp) * math::AngleAxis(30, math::kRight) *
                                math::AngleAxis(50, math::kForward);
    EXPECT_TRUE(math::SameRotation(q, composed));

    struct Case {
        Vector3 in, out;
    };
    const Case cases[] = {
        {{15, 135, 0}, {15, 135, 0}}, {{-10, -20, -30}, {350, 340, 330}},
        {{0, 400, 0}, {0, 40, 0}},    {{100, 0, 0}, {80, 180, 180}},  // x is read back within [-90, 90]
        {{90, 30, 20}, {90, 10, 0}},  // gimbal lock: z folded into y (y - z), z = 0
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(math::ToString(c.in));
        const Vector3 back = math::ToEuler(math::Euler(c.in));
        EXPECT_TRUE(math::Approximately(back, c.out, 1e-3f)) << math::ToString(back);
        EXPECT_TRUE(math::SameRotation(math::Euler(back), math::Euler(c.in), 1e-5f));
    }
}

TEST(MathTest, DirectionsAreLeftHandedWithYUp) {
    // A camera with rotation 0 looks along +z; turning right (positive y) swings forward toward +x.
    EXPECT_TRUE(math::Approximately(math::Euler(0, 90, 0) * math::kForward, {1, 0, 0}, 1e-6f));
    // Pitching down (positive x) tips forward toward -y.
    EXPECT_TRUE(math::Approximately(math::Euler(90, 0, 0) * math::kForward, {0, -1, 0}, 1e-6f));
    const Quaternion look = math::LookRotation({1, 0, 1});
    EXPECT_TRUE(math::Approximately(look * math::kForward, math::Normalized({1, 0, 1}), 1e-6f));
    EXPECT_NEAR(math::ToEuler(look).y, 45.0f, 1e-3f);
}

TEST(MathTest, TextForms) {
    EXPECT_EQ(math::ToString(Vector3(15, 135, 0)), "(15.00, 135.00, 0.00)");
    EXPECT_EQ(math::ToString(Vector3(-0.001f, 1.005f, -2.5f)), "(0.00, 1.00, -2.50)");
    EXPECT_EQ(math::FormatFloat(0.75f), "0.75");
    EXPECT_EQ(math::FormatFloat(15.0f), "15");
    EXPECT_EQ(math::FormatFloat(0.1f), "0.1");
    EXPECT_EQ(std::stof(math::FormatFloat(1.0f / 3.0f)), 1.0f / 3.0f);
}

// The web build's printf-based form writes exactly what the standard library's shortest form does
// (stored files and logs match across builds), at the switch between fixed and scientific too.
TEST(MathTest, PortableFloatTextMatchesTheStandardForm) {
    const float cases[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.1f,
                           0.75f,
                           15.0f,
                           100.0f,
                           1e5f,
                           1e6f,
                           1.5e7f,
                           123456792.0f,
                           1e10f,
                           3.4028235e38f,
                           1e-4f,
                           1e-5f,
                           1.25e-6f,
                           1.4e-45f,
                           1.17549435e-38f,
                           1.0f / 3.0f,
                           2.0f / 3.0f,
                           16777216.0f,
                           16777218.0f,
                           -0.001f,
                           0.3f,
                           1234.5678f,
                           1e-3f,
                           9.999999e-5f};
    for (float v : cases) EXPECT_EQ(math::FormatFloatPortable(v), math::FormatFloat(v)) << v;
    // Pseudo-random bit patterns: every sign, exponent and mantissa, skipping infinities and NaNs.
    uint32_t bits = 1u;
    for (int i = 0; i < 20000; ++i, bits = bits * 1664525u + 1013904223u) {
        if (((bits >> 23) & 0xFFu) == 0xFFu) continue;
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        ASSERT_EQ(math::FormatFloatPortable(v), math::FormatFloat(v)) << "bits " << bits;
    }
}

TEST(MathTest, PlaneRaycast) {
    const Plane ground(math::kUp, {0, 0, 0});
    float enter = 0;
    EXPECT_TRUE(ground.Raycast(Ray({0, 10, 0}, {0, -1, 1}), enter));
    EXPECT_TRUE(math::Approximately(Ray({0, 10, 0}, {0, -1, 1}).GetPoint(enter), {0, 0, 10}, 1e-4f));
    EXPECT_FALSE(ground.Raycast(Ray({0, 10, 0}, {0, 1, 0}), enter));
}

TEST(RandomTest, SeededRangesReplayAndStayInBounds) {
    RandomGenerator a(42), b(42), c(43);
    std::set<int> seen;
    bool differs = false;
    for (int i = 0; i < 2000; ++i) {
        const int x = a.Range(60, 80);
        EXPECT_EQ(x, b.Range(60, 80));
        differs = differs || x != c.Range(60, 80);
        ASSERT_GE(x, 60);
        ASSERT_LT(x, 80);  // integers exclude the maximum
        seen.insert(x);
        const float f = a.Range(-1.5f, 2.5f);
        (void)b.Range(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);  // floats include it
    }
    EXPECT_EQ(seen.size(), 20u);
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
}

TEST(RandomTest, TheSameSeedGivesTheSameFirstValuesOnEveryPlatform) {
    // Pinned outputs: a change here breaks replays of recorded runs and traces.
    RandomGenerator g(1);
    EXPECT_EQ(g.NextU32(), 1695105466u);
    EXPECT_EQ(g.NextU32(), 1423115009u);
    EXPECT_EQ(g.Range(0, 100), 14);
    RandomGenerator zero(0);
    EXPECT_NE(zero.NextU32(), 0u);  // a zero seed still gives a working generator
}

}  // namespace
}  // namespace rollover
