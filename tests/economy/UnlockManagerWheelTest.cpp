// Every random choice of a wheel: which wheels are candidates (the locked wheels of a fixed pool, in
// pool order), that the draw is uniform over exactly those, the legend exception, the offer order
// legend > epic > rare, and the two random unlocks with their price.

#include <gmock/gmock.h>

#include <functional>
#include <set>

#include "economy/Const.h"
#include "economy/EconomyPrinters.h"
#include "economy/UnlockManager.h"
#include "platform/math/Random.h"
#include "platform/store/Prefs.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;
using W = Wheel;

// Proves that the manager's random wheel choices follow the engine's seeded generator. The shared
// check seeds the generator, takes the manager's choice, seeds it again with the same number and
// repeats the draw from a list of expected candidates, so a wrong pool or order shows as a
// mismatch. One parameterized test feeds it each kind of choice; the others cover the legend
// exception and the unlocks that also change coins and the stored list. The lists of wheels are
// mostly built from inclusive runs of enum values.
std::vector<Wheel> Range(Wheel first, Wheel last) {
    std::vector<Wheel> out;
    for (int v = static_cast<int>(first); v <= static_cast<int>(last); ++v)
        out.push_back(static_cast<Wheel>(v));
    return out;
}

class UnlockManagerWheelTest : public EngineFixture {
protected:
    UnlockManagerWheelTest() {
        manager = Object::Create("UnlockManager")->AddComponent<UnlockManager>();
        Frames(1);
    }
    void Unlock(const std::vector<Wheel>& wheels) {
        // RareA is already owned and a repeated unlock adds nothing, so lists that include it,
        // such as all rare wheels, can be passed as they are.
        for (Wheel w : wheels) manager->UnlockWheel(w);
    }
    // Over many seeds: each draw is candidates[Random::Range(0, n)] drawn from the engine generator
    // (so candidates are in pool order), and every candidate turns up. No candidates: always none.
    static void ExpectDrawsFrom(const std::function<std::optional<Wheel>()>& choose,
                                const std::vector<Wheel>& candidates) {
        std::set<Wheel> seen;
        for (uint64_t seed = 1; seed <= 200; ++seed) {
            Random::InitState(seed);
            const std::optional<Wheel> got = choose();
            // The choice may have advanced the generator, so it is put back to the same seed. Both
            // draws then start from one state and must yield the same index.
            Random::InitState(seed);
            const std::optional<Wheel> expected =
                candidates.empty() ? std::nullopt
                                   : std::optional(candidates[static_cast<size_t>(
                                         Random::Range(0, static_cast<int>(candidates.size())))]);
            ASSERT_EQ(got, expected) << "seed " << seed;
            if (got) seen.insert(*got);
        }
        // The seeds are fixed, so this check that no candidate was left out gives the same answer
        // on every run.
        EXPECT_EQ(seen, std::set<Wheel>(candidates.begin(), candidates.end()));
    }
    UnlockManager* manager = nullptr;
};

enum class Choice { Rare, Epic, Legend, Opponent, Offer };

struct PoolCase {
    const char* name;
    Choice choice;
    std::vector<Wheel> unlocked;  // besides RareA
    std::vector<Wheel> candidates;
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const PoolCase& c, std::ostream* os) {
    *os << c.name;
}

class UnlockManagerPoolTest : public UnlockManagerWheelTest,
                              public ::testing::WithParamInterface<PoolCase> {};

TEST_P(UnlockManagerPoolTest, DrawsUniformlyFromTheLockedWheelsOfItsPool) {
    const PoolCase& c = GetParam();
    Unlock(c.unlocked);
    const UnlockManager& m = *manager;
    const std::vector<Wheel> unlockedBefore = m.unlockedWheels();
    ExpectDrawsFrom(
        [&]() -> std::optional<Wheel> {
            switch (c.choice) {
                case Choice::Rare:
                    return m.GetRandomRareWheelToUnlock();
                case Choice::Epic:
                    return m.GetRandomEpicWheelToUnlock();
                case Choice::Legend:
                    return m.GetRandomLegendWheelToUnlock();
                case Choice::Opponent:
                    return m.GetRandomWheelForAI();
                case Choice::Offer:
                    return m.GetRandomWheelToUnlock();
            }
            return std::nullopt;
        },
        c.candidates);
    // Choosing unlocks nothing.
    EXPECT_EQ(m.unlockedWheels(), unlockedBefore);
}

const std::vector<Wheel> kAllRare = Range(W::RareA, W::RareI);
const std::vector<Wheel> kAllEpic = Range(W::EpicA, W::EpicF);
// The legend pool ends at LegendF. LegendG to LegendI exist but are not drawn, which several cases
// below rely on.
const std::vector<Wheel> kAllLegend = Range(W::LegendA, W::LegendF);
std::vector<Wheel> Join(std::vector<Wheel> a, const std::vector<Wheel>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An offer goes to the next pool only when the one before has nothing locked: with LegendD still
// locked it is the sole candidate, although epics are locked too. Once the three pools are owned
// the offer is none, even with LegendG to LegendI locked. Opponents ignore ownership, so EpicA and
// LegendF stay in that list after being unlocked. The last argument turns each case name into the
// test name, so the names must be unique.
INSTANTIATE_TEST_SUITE_P(
    UnlockManagerPools, UnlockManagerPoolTest,
    ::testing::Values(
        PoolCase{"RareNewPlayer", Choice::Rare, {}, Range(W::RareB, W::RareI)},
        PoolCase{"RareSomeBought",
                 Choice::Rare,
                 {W::RareH, W::RareC},
                 {W::RareB, W::RareD, W::RareE, W::RareF, W::RareG, W::RareI}},
        PoolCase{"RareAllBought", Choice::Rare, kAllRare, {}},
        PoolCase{"EpicNone", Choice::Epic, {}, kAllEpic},
        PoolCase{"EpicSome", Choice::Epic, {W::EpicF, W::EpicA}, Range(W::EpicB, W::EpicE)},
        PoolCase{"EpicAll", Choice::Epic, kAllEpic, {}},
        PoolCase{"LegendNone", Choice::Legend, {}, kAllLegend},
        PoolCase{"LegendSomeAndOutsideThePool",
                 Choice::Legend,
                 {W::LegendB, W::LegendG},
                 {W::LegendA, W::LegendC, W::LegendD, W::LegendE, W::LegendF}},
        PoolCase{"LegendAll", Choice::Legend, kAllLegend, {}},
        PoolCase{
            "OpponentIgnoresUnlocks", Choice::Opponent, {W::EpicA, W::LegendF}, Range(W::EpicA, W::LegendF)},
        PoolCase{"OfferLegendFirst",
                 Choice::Offer,
                 {W::LegendA, W::LegendB, W::LegendC, W::LegendE, W::LegendF},
                 {W::LegendD}},
        PoolCase{"OfferEpicOnceLegendsAreOut",
                 Choice::Offer,
                 Join(kAllLegend, {W::EpicC}),
                 {W::EpicA, W::EpicB, W::EpicD, W::EpicE, W::EpicF}},
        PoolCase{"OfferRareLast", Choice::Offer, Join(kAllLegend, kAllEpic), Range(W::RareB, W::RareI)},
        PoolCase{"OfferNoneWhenOnlyWheelsOutsideThePoolsAreLocked",
                 Choice::Offer,
                 Join(Join(kAllLegend, kAllEpic), kAllRare),
                 {}}),
    [](const ::testing::TestParamInfo<PoolCase>& p) { return std::string(p.param.name); });

TEST_F(UnlockManagerWheelTest, TheLegendChoiceAvoidsTheExceptionWhileAnotherWheelIsLocked) {
    struct Case {
        std::vector<Wheel> locked;
        std::optional<Wheel> except;
        std::vector<Wheel> candidates;
    };
    // The exception is left out only if another pool legend is still locked. LegendC alone is
    // chosen despite being excepted; with LegendE also locked, only LegendE remains. An exception
    // that is already owned, such as LegendA, or outside the pool, such as LegendG, removes
    // nothing.
    const Case cases[] = {
        {{W::LegendC}, W::LegendC, {W::LegendC}},
        {{W::LegendC, W::LegendE}, W::LegendC, {W::LegendE}},
        {{W::LegendC, W::LegendE}, W::LegendA, {W::LegendC, W::LegendE}},
        {{W::LegendC, W::LegendE}, std::nullopt, {W::LegendC, W::LegendE}},
        {kAllLegend, W::LegendG, kAllLegend},
        {kAllLegend, W::LegendF, Range(W::LegendA, W::LegendE)},
        {{}, W::LegendC, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.locked) + " except " + ::testing::PrintToString(c.except));
        Prefs().DeleteAll();
        // Back to RareA alone, so that the loop below can unlock exactly the pool legends missing
        // from the case's locked list.
        manager->Refresh();
        for (Wheel w : kAllLegend) {
            if (std::find(c.locked.begin(), c.locked.end(), w) == c.locked.end()) manager->UnlockWheel(w);
        }
        ExpectDrawsFrom([&] { return manager->GetRandomLegendWheelToUnlock(c.except); }, c.candidates);
    }
}

TEST_F(UnlockManagerWheelTest, ARareWheelCostsTheWheelPriceAndIsNotTakenWhenShort) {
    UnlockManager& m = *manager;
    // The price is 1000, so this leaves the player one coin short at 999.
    m.IncreaseCoins(Const::WheelPrice - 1);
    EXPECT_EQ(m.UnlockRandomRareWheel(), std::nullopt);
    EXPECT_EQ(m.GetCurrentCoinCount(), 999);
    EXPECT_THAT(m.unlockedWheels(), ElementsAre(W::RareA));
    EXPECT_FALSE(Prefs().HasKey(UnlockManager::unlockedWheelsKey));

    // One more coin makes exactly the price, which is enough and leaves 0 after the purchase.
    m.IncreaseCoins(1);
    const std::optional<Wheel> bought = m.UnlockRandomRareWheel();
    ASSERT_TRUE(bought.has_value());
    // RareA is already owned, so it cannot be what was bought.
    EXPECT_NE(*bought, W::RareA);
    EXPECT_LE(static_cast<int>(*bought), static_cast<int>(W::RareI));
    EXPECT_EQ(m.GetCurrentCoinCount(), 0);
    EXPECT_EQ(Prefs().GetInt("CoinCount"), 0);
    EXPECT_THAT(Prefs().GetIntArray(UnlockManager::unlockedWheelsKey),
                ElementsAre(0, static_cast<int>(*bought)));
    EXPECT_EQ(m.GetSelectedWheel(), W::RareA);
}

TEST_F(UnlockManagerWheelTest, RandomUnlocksNeverRepeatAWheelAndStopWhenThePoolIsExhausted) {
    struct Case {
        const char* name;
        std::optional<Wheel> (UnlockManager::*unlock)();
        std::vector<Wheel> expected;
        int coinsLeft;
    };
    // Eight rare wheels at 1000 each take 8000 of the 8500 coins and leave 500. Epic unlocks cost
    // nothing, so all 8500 remain.
    const Case cases[] = {
        {"rare", &UnlockManager::UnlockRandomRareWheel, Range(W::RareB, W::RareI), 500},
        {"epic", &UnlockManager::UnlockRandomEpicWheel, kAllEpic, 8500},  // free
    };
    UnlockManager& m = *manager;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs().DeleteAll();
        m.Refresh();
        m.IncreaseCoins(8500);
        std::vector<Wheel> got;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const std::optional<Wheel> w = (m.*c.unlock)();
            ASSERT_TRUE(w.has_value());
            got.push_back(*w);
        }
        // There are as many unlocks as expected wheels, so equal sets also mean that no wheel came
        // twice.
        EXPECT_EQ(std::set<Wheel>(got.begin(), got.end()),
                  std::set<Wheel>(c.expected.begin(), c.expected.end()));
        EXPECT_EQ(m.GetCurrentCoinCount(), c.coinsLeft);

        // Exhausted: nothing unlocked, nothing paid.
        EXPECT_EQ((m.*c.unlock)(), std::nullopt);
        EXPECT_EQ(m.GetCurrentCoinCount(), c.coinsLeft);
        // RareA, value 0, comes first because the first write stores it along with the new wheel;
        // the rest follow in the order drawn.
        std::vector<int32_t> stored{0};
        for (Wheel w : got) stored.push_back(static_cast<int32_t>(w));
        EXPECT_EQ(Prefs().GetIntArray(UnlockManager::unlockedWheelsKey), stored);
    }
}

}  // namespace
}  // namespace rollover::testing
