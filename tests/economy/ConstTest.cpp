// The reward of an ordinary level: 60 to 79 coins, drawn from the engine's seeded generator.

#include <gtest/gtest.h>

#include <vector>

#include "economy/Const.h"
#include "platform/math/Random.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

class ConstTest : public EngineFixture {};

TEST_F(ConstTest, LevelCompletionPriceCoversSixtyToSeventyNineAndReplaysFromASeed) {
    Random::InitState(42);
    std::vector<int> draws;
    for (int i = 0; i < 2000; ++i) draws.push_back(Const::LevelCompletionPrice());
    std::vector<bool> seen(20, false);
    for (int d : draws) {
        ASSERT_GE(d, 60);
        ASSERT_LE(d, 79);
        seen[static_cast<size_t>(d - 60)] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 20);

    Random::InitState(42);
    for (int d : draws) ASSERT_EQ(Const::LevelCompletionPrice(), d);
}

}  // namespace
}  // namespace rollover::testing
