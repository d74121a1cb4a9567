// The unlock manager's stored state: what a new player has, how each entry is read back and written
// (byte for byte through the store), the coin, key and counter rules, wheel selection, and the items
// unlocked by level with the coin gifts after the last row.

#include <gmock/gmock.h>

#include <climits>

#include "economy/EconomyPrinters.h"
#include "economy/UnlockManager.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/store/Prefs.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Exercises the unlock manager against the preference store in both directions. A test either
// fills the store and lets the manager read it, at its start or on Refresh, or calls the manager
// and compares its memory with what the store then holds. The manager keeps its own copy of the
// entries, so a change made directly in the store shows only after the next Refresh. Several case
// tables clear the store and refresh the same manager between rows, so that no case sees the
// values of another.
class UnlockManagerTest : public EngineFixture {
protected:
    // A manager that has started, so it has read the store as it is now.
    UnlockManager& Started() {
        UnlockManager* m = Object::Create("UnlockManager")->AddComponent<UnlockManager>();
        Frames(1);
        return *m;
    }
    PreferenceStore& store = Prefs();
};

TEST_F(UnlockManagerTest, ANewPlayerDrivesRareAAndOwnsNothingElse) {
    UnlockManager& m = Started();
    EXPECT_EQ(m.GetCurrentCoinCount(), 0);
    EXPECT_EQ(m.GetCurrentKeyCount(), 0);
    EXPECT_EQ(m.GetSelectedWheel(), Wheel::RareA);
    EXPECT_THAT(m.unlockedWheels(), ElementsAre(Wheel::RareA));
    EXPECT_EQ(m.unlockedItems(), 0);
    EXPECT_EQ(m.GetRaceProgress(), 0.0f);
    EXPECT_EQ(m.GetArenaProgress(), 0.0f);
    EXPECT_TRUE(m.IsItemUnlocked(Item::Coin));
    EXPECT_FALSE(m.IsItemUnlocked(Item::Apple));
    // RareA is owned in memory only; reading the store wrote nothing.
    EXPECT_FALSE(store.HasKey(UnlockManager::unlockedWheelsKey));
    EXPECT_FALSE(store.hasUnsavedChanges());

    // The first wheel write stores RareA with it.
    m.UnlockWheel(Wheel::RareA);
    EXPECT_EQ(store.GetString("UnlockedWheels_v2.1.3"), "AQAAAAA=");
}

TEST_F(UnlockManagerTest, StartAndRefreshReadEveryEntry) {
    store.SetInt("UnlockedItems_v1.6_lowBits", 5);
    store.SetInt("UnlockedItems_v1.6_highBits", 4);
    store.SetInt("SelectedWheel_v2.1.3", 11);
    store.SetInt("CoinCount", 1500);
    store.SetInt("RaceCount", 3);
    store.SetInt("ArenaCount", 7);
    store.SetInt("KeyCount", 2);
    store.SetString("UnlockedWheels_v2.1.3", "AQAAAAALAAAADwAAAA==");  // RareA, EpicC, LegendA

    UnlockManager& m = Started();
    // Bit n of the mask stands for item n. The low half 5 sets bits 0 and 2, Apple and IceBrick,
    // and the high half 4 moves up by 32 bits, giving 17179869189.
    EXPECT_EQ(m.unlockedItems(), (int64_t{4} << 32) | 5);
    EXPECT_TRUE(m.IsItemUnlocked(Item::Apple));
    EXPECT_TRUE(m.IsItemUnlocked(Item::IceBrick));
    EXPECT_TRUE(m.IsItemUnlocked(Item::Spagetti));  // bit 34 = bit 2 of the high half
    EXPECT_FALSE(m.IsItemUnlocked(Item::EggCartoon));
    EXPECT_EQ(m.GetSelectedWheel(), Wheel::EpicC);
    EXPECT_EQ(m.GetCurrentCoinCount(), 1500);
    EXPECT_EQ(m.GetRaceCount(), 3);
    // Progress is the count divided by its stride: 3 of 5 races is 0.6, and below 7 of 8 arenas is
    // 0.875.
    EXPECT_FLOAT_EQ(m.GetRaceProgress(), 0.6f);
    EXPECT_EQ(m.GetArenaCount(), 7);
    EXPECT_FLOAT_EQ(m.GetArenaProgress(), 0.875f);
    EXPECT_EQ(m.GetCurrentKeyCount(), 2);
    EXPECT_THAT(m.unlockedWheels(), ElementsAre(Wheel::RareA, Wheel::EpicC, Wheel::LegendA));

    // A stored list without RareA stays without it.
    store.SetIntArray(UnlockManager::unlockedWheelsKey, {static_cast<int32_t>(Wheel::EpicC)});
    store.SetInt("CoinCount", 10);
    m.Refresh();
    EXPECT_THAT(m.unlockedWheels(), ElementsAre(Wheel::EpicC));
    EXPECT_FALSE(m.IsWheelUnlocked(Wheel::RareA));
    EXPECT_EQ(m.GetCurrentCoinCount(), 10);
}

TEST_F(UnlockManagerTest, StoredValuesOutOfRangeReadAsTheNearestValidOneAndStayStored) {
    struct Case {
        std::string_view key;
        int32_t stored;
        int (*read)(const UnlockManager&);
        int expected;
    };
    const auto keys = [](const UnlockManager& m) { return m.GetCurrentKeyCount(); };
    const auto race = [](const UnlockManager& m) { return m.GetRaceCount(); };
    const auto arena = [](const UnlockManager& m) { return m.GetArenaCount(); };
    const auto coins = [](const UnlockManager& m) { return m.GetCurrentCoinCount(); };
    const auto selected = [](const UnlockManager& m) { return static_cast<int>(m.GetSelectedWheel()); };
    // Counts are clamped: keys to 0 to 3, races to 0 to 5, arenas to 0 to 8, coins to no less than
    // 0. The selected wheel is not moved to the nearer end: 24, one past LegendI, reads as 0,
    // which is RareA, just as -1 does.
    const Case cases[] = {
        {"KeyCount", 7, keys, 3},
        {"KeyCount", -2, keys, 0},
        {"RaceCount", 9, race, 5},
        {"RaceCount", -1, race, 0},
        {"ArenaCount", 12, arena, 8},
        {"CoinCount", -50, coins, 0},
        {"SelectedWheel_v2.1.3", 24, selected, 0},
        {"SelectedWheel_v2.1.3", -1, selected, 0},
    };
    UnlockManager& m = Started();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // Rows use different keys, and an entry left by the row before would be read along with
        // this one.
        store.DeleteAll();
        store.SetInt(c.key, c.stored);
        m.Refresh();
        EXPECT_EQ(c.read(m), c.expected);
        EXPECT_EQ(store.GetInt(c.key), c.stored);
    }
}

TEST_F(UnlockManagerTest, AnUnreadableWheelListFallsBackToRareAAndRepeatsAreDropped) {
    struct Case {
        const char* stored;
        std::vector<Wheel> expected;
    };
    // The list falls back as a whole: text that cannot be decoded gives just RareA. In a readable
    // list the first occurrence of a wheel fixes its place, so 11, 0, 11, 0 becomes 11, 0. Unlike
    // the selected wheel, a listed value past the last wheel, such as 30, is not rejected.
    const Case cases[] = {
        {"not base64!", {Wheel::RareA}},
        {"", {Wheel::RareA}},
        {"AQAA", {Wheel::RareA}},                                    // length minus one not a multiple of 4
        {"AgAAAAA=", {Wheel::RareA}},                                // type code 2
        {"AQAAAAA=", {Wheel::RareA}},                                // [0]
        {"AQsAAAAAAAAACwAAAAAAAAA=", {Wheel::EpicC, Wheel::RareA}},  // [11, 0, 11, 0]
        {"AQAAAAAeAAAA", {Wheel::RareA, static_cast<Wheel>(30)}},    // a wheel of a newer build is kept
    };
    UnlockManager& m = Started();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store.SetString(UnlockManager::unlockedWheelsKey, c.stored);
        m.Refresh();
        EXPECT_THAT(m.unlockedWheels(), ElementsAreArray(c.expected));
    }
}

TEST_F(UnlockManagerTest, CoinsNeverGoBelowZeroNorWrapAround) {
    UnlockManager& m = Started();
    m.IncreaseCoins(70);
    m.DecreaseCoins(30);
    EXPECT_EQ(m.GetCurrentCoinCount(), 40);
    EXPECT_EQ(store.GetInt("CoinCount"), 40);
    m.DecreaseCoins(100);
    EXPECT_EQ(m.GetCurrentCoinCount(), 0);
    EXPECT_EQ(store.GetInt("CoinCount"), 0);

    // The count is 0 here, so this fills it to the largest int. The next 125 would overflow a
    // plain int sum, which is undefined in C++, so the result has to stay at the limit.
    m.IncreaseCoins(INT_MAX);
    m.IncreaseCoins(125);
    EXPECT_EQ(m.GetCurrentCoinCount(), INT_MAX);
    EXPECT_EQ(store.GetInt("CoinCount"), INT_MAX);
}

TEST_F(UnlockManagerTest, KeysStayBetweenZeroAndThree) {
    UnlockManager& m = Started();
    for (int i = 0; i < 4; ++i) m.IncreaseKeys(1);
    EXPECT_EQ(m.GetCurrentKeyCount(), 3);
    EXPECT_EQ(store.GetInt("KeyCount"), 3);

    m.ClearKeys();
    EXPECT_EQ(store.GetInt("KeyCount"), 0);
    m.DecreaseKeys();
    EXPECT_EQ(m.GetCurrentKeyCount(), 0);

    m.IncreaseKeys(2);
    // A negative increase is accepted and meets the same lower limit: 2 minus 5 gives 0, not -3.
    m.IncreaseKeys(-5);
    EXPECT_EQ(m.GetCurrentKeyCount(), 0);
    m.IncreaseKeys(2);
    m.DecreaseKeys();
    EXPECT_EQ(m.GetCurrentKeyCount(), 1);
    // With 1 key held, adding INT_MAX in int would overflow before any clamp to 3 could act, so
    // the sum must be limited without that overflow.
    m.IncreaseKeys(INT_MAX);
    EXPECT_EQ(m.GetCurrentKeyCount(), 3);
    EXPECT_EQ(store.GetInt("KeyCount"), 3);
}

TEST_F(UnlockManagerTest, RaceAndArenaCountersStopAtTheirStrideAndReset) {
    struct Counter {
        const char* key;
        int stride;
        void (UnlockManager::*increase)();
        void (UnlockManager::*reset)();
        int (UnlockManager::*count)() const;
        float (UnlockManager::*progress)() const;
    };
    const Counter counters[] = {
        {"RaceCount", 5, &UnlockManager::IncreaseRaceCount, &UnlockManager::ResetRaceCount,
         &UnlockManager::GetRaceCount, &UnlockManager::GetRaceProgress},
        {"ArenaCount", 8, &UnlockManager::IncreaseArenaCount, &UnlockManager::ResetArenaCount,
         &UnlockManager::GetArenaCount, &UnlockManager::GetArenaProgress},
    };
    UnlockManager& m = Started();
    for (const Counter& c : counters) {
        SCOPED_TRACE(c.key);
        // One step more than the stride: the sixth race and the ninth arena must leave the count
        // at 5 and 8 rather than wrap to 0 or go on.
        for (int i = 1; i <= c.stride + 1; ++i) {
            (m.*c.increase)();
            const int expected = std::min(i, c.stride);
            EXPECT_EQ((m.*c.count)(), expected);
            EXPECT_EQ(store.GetInt(c.key), expected);
            EXPECT_FLOAT_EQ((m.*c.progress)(), static_cast<float>(expected) / static_cast<float>(c.stride));
        }
        EXPECT_EQ((m.*c.progress)(), 1.0f);
        (m.*c.reset)();
        EXPECT_EQ((m.*c.count)(), 0);
        EXPECT_EQ(store.GetInt(c.key), 0);
    }
}

TEST_F(UnlockManagerTest, UnlockedWheelsAreStoredInUnlockOrderWithoutRepeats) {
    UnlockManager& m = Started();
    m.UnlockWheel(Wheel::EpicC);
    m.UnlockWheel(Wheel::LegendA);
    EXPECT_EQ(store.GetString("UnlockedWheels_v2.1.3"), "AQAAAAALAAAADwAAAA==");

    // Unlocking again writes the list again, unchanged.
    store.DeleteKey(UnlockManager::unlockedWheelsKey);
    // The key was just deleted, so its return proves that an already owned wheel still causes a
    // write, and that the write comes from the list in memory.
    m.UnlockWheel(Wheel::EpicC);
    EXPECT_EQ(store.GetString("UnlockedWheels_v2.1.3"), "AQAAAAALAAAADwAAAA==");

    // Wheels outside the random pools are unlocked by name only; unlocking never selects.
    m.UnlockWheel(Wheel::LegendI);
    // The stored numbers are the enum values in unlock order: RareA 0, EpicC 11, LegendA 15,
    // LegendI 23.
    EXPECT_THAT(store.GetIntArray(UnlockManager::unlockedWheelsKey), ElementsAre(0, 11, 15, 23));
    EXPECT_EQ(m.GetSelectedWheel(), Wheel::RareA);
    EXPECT_FALSE(store.HasKey(UnlockManager::selectedWheelKey));

    m.Refresh();
    EXPECT_THAT(m.unlockedWheels(), ElementsAre(Wheel::RareA, Wheel::EpicC, Wheel::LegendA, Wheel::LegendI));
}

// Records each notice. It asks the sender for the selection inside the call, so the manager must
// have set the new wheel before telling its delegate; telling it first would record the old one.
struct SelectionReceiver : Component, IUnlockManager {
    std::vector<Wheel> selections;
    UnlockManager* sender = nullptr;
    void UnlockManagerDidSelectWheel(UnlockManager& unlockManager) override {
        sender = &unlockManager;
        selections.push_back(unlockManager.GetSelectedWheel());
    }
};

TEST_F(UnlockManagerTest, OnlyAnUnlockedWheelCanBeSelectedAndTheDelegateIsToldOfIt) {
    UnlockManager& m = Started();
    auto* receiver = m.object().AddComponent<SelectionReceiver>();
    m.unlockDelegate = static_cast<IUnlockManager*>(receiver);

    EXPECT_FALSE(m.SelectWheel(Wheel::EpicB));
    EXPECT_EQ(m.GetSelectedWheel(), Wheel::RareA);
    EXPECT_FALSE(store.HasKey(UnlockManager::selectedWheelKey));
    EXPECT_TRUE(receiver->selections.empty());

    m.UnlockWheel(Wheel::EpicB);
    EXPECT_TRUE(m.SelectWheel(Wheel::EpicB));
    EXPECT_EQ(m.GetSelectedWheel(), Wheel::EpicB);
    EXPECT_EQ(store.GetInt("SelectedWheel_v2.1.3"), 10);
    EXPECT_THAT(receiver->selections, ElementsAre(Wheel::EpicB));
    EXPECT_EQ(receiver->sender, &m);

    // Selecting the wheel already driven is a selection too.
    EXPECT_TRUE(m.SelectWheel(Wheel::EpicB));
    EXPECT_EQ(receiver->selections.size(), 2u);

    // With the delegate gone the selection still happens.
    Object::Destroy(receiver);
    // The destruction is carried out during this frame. The receiver pointer dangles afterwards,
    // so the checks below read only the manager and the store.
    Frames(1);
    EXPECT_TRUE(m.SelectWheel(Wheel::RareA));
    EXPECT_EQ(store.GetInt("SelectedWheel_v2.1.3"), 0);
}

TEST_F(UnlockManagerTest, UnlockedItemsAreStoredAsTwoSignedHalves) {
    struct Case {
        std::vector<Item> items;
        int32_t lowBits;
        int32_t highBits;
    };
    // Bits 0 to 31 go to the low half and bits 32 to 63 to the high half. Acne is bit 35, so its
    // half holds 1 << 3, or 8; Ketchup is bit 37 and gives 1 << 5, or 32. Train is bit 31, the
    // sign bit of the low half, hence INT32_MIN, and item 63 does the same in the high half.
    const Case cases[] = {
        {{Item::Apple, Item::Acne}, 1, 8},
        {{Item::Train}, INT32_MIN, 0},
        {{Item::Ketchup}, 0, 32},
        {{static_cast<Item>(63)}, 0, INT32_MIN},
    };
    UnlockManager& m = Started();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.lowBits) + "/" + ::testing::PrintToString(c.highBits));
        store.DeleteAll();
        m.itemUnlockData.clear();
        for (size_t i = 0; i < c.items.size(); ++i)
            m.itemUnlockData.push_back({static_cast<int>(i), c.items[i]});
        m.Refresh();
        for (size_t i = 0; i < c.items.size(); ++i)
            EXPECT_EQ(m.UnlockItemOfLevel(static_cast<int>(i)), c.items[i]);
        EXPECT_EQ(store.GetInt("UnlockedItems_v1.6_lowBits"), c.lowBits);
        EXPECT_EQ(store.GetInt("UnlockedItems_v1.6_highBits"), c.highBits);

        const int64_t before = m.unlockedItems();
        // Reading the halves back is where a sign could leak: if Train's negative low half were
        // widened with its sign, bits 32 to 63 would be set as well.
        m.Refresh();
        EXPECT_EQ(m.unlockedItems(), before);
        for (Item item : c.items) EXPECT_TRUE(m.IsItemUnlocked(item));
    }
}

TEST_F(UnlockManagerTest, UnlockingAnItemKeepsTheOtherBits) {
    store.SetInt64(UnlockManager::unlockedItemsKey, (int64_t{1} << 37) - 1);  // bits 0 to 36
    UnlockManager& m = Started();
    m.itemUnlockData = {{12, Item::Ketchup}};
    EXPECT_FALSE(m.IsItemUnlocked(Item::Ketchup));
    // The new bit is added to the mask: 2^37 - 1 plus bit 37 is 2^38 - 1. Writing the bit alone
    // would lose the 37 items already owned.
    EXPECT_EQ(m.UnlockItemOfLevel(12), Item::Ketchup);
    EXPECT_TRUE(m.IsItemUnlocked(Item::Ketchup));
    EXPECT_EQ(m.unlockedItems(), (int64_t{1} << 38) - 1);
    EXPECT_EQ(store.GetInt64(UnlockManager::unlockedItemsKey), (int64_t{1} << 38) - 1);
}

TEST_F(UnlockManagerTest, EachLevelGivesItsRowsItemThenACoinGiftEveryThirdLevelAfterTheLastRow) {
    struct Case {
        int level;
        std::optional<Item> result;
        int64_t unlocked;
    };
    // The last row is level 40, so gifts fall where level minus 40 is a positive multiple of 3: 43
    // and 46, but not 41, 42 or 44. INT_MAX minus 40 is 2147483607, which divides by 3, so INT_MAX
    // gives a coin and INT_MAX - 1 does not. A level before the last row that has no row of its
    // own, such as 1 or 39, gives nothing, and a coin sets no bit.
    const Case cases[] = {
        {0, Item::Apple, 1},
        {1, std::nullopt, 0},
        {2, Item::Coin, 0},
        {5, Item::Ketchup, int64_t{1} << 37},  // the first row of a level wins
        {7, static_cast<Item>(64), 0},         // a value that is no bit is returned and sets nothing
        {39, std::nullopt, 0},
        {40, Item::Corn, int64_t{1} << 10},
        {41, std::nullopt, 0},
        {42, std::nullopt, 0},
        {43, Item::Coin, 0},
        {44, std::nullopt, 0},
        {46, Item::Coin, 0},
        {INT_MAX, Item::Coin, 0},
        {INT_MAX - 1, std::nullopt, 0},
        {-3, std::nullopt, 0},
    };
    UnlockManager& m = Started();
    m.itemUnlockData = {{0, Item::Apple},           {2, Item::Coin}, {5, Item::Ketchup}, {5, Item::Egg},
                        {7, static_cast<Item>(64)}, {40, Item::Corn}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        store.DeleteAll();
        m.Refresh();
        EXPECT_EQ(m.UnlockItemOfLevel(c.level), c.result);
        EXPECT_EQ(m.unlockedItems(), c.unlocked);
        EXPECT_EQ(store.GetInt64(UnlockManager::unlockedItemsKey), c.unlocked);
    }
}

TEST_F(UnlockManagerTest, AnEmptyLevelTableGivesNothing) {
    UnlockManager& m = Started();
    // Gifts are counted from the last row, and without rows there is no level to count from.
    for (int level : {0, 3, 40, -1}) EXPECT_EQ(m.UnlockItemOfLevel(level), std::nullopt) << level;
    EXPECT_EQ(m.unlockedItems(), 0);
}

TEST_F(UnlockManagerTest, GiftBoxTemplatesAreFoundByItemName) {
    TemplateLibrary& library = TemplateLibrary::Current();
    // Only the boxes defined here exist, whatever content the working directory holds.
    library.SetRoot("/nonexistent-content");
    library.Define("Prefabs/GiftBoxes/GiftBoxApple", {{"name", "AppleBox"}});
    library.Define("Prefabs/GiftBoxes/GiftBoxCoin", {{"name", "CoinBox"}});
    UnlockManager& m = Started();

    const auto apple = m.TemplateGiftBoxPrefab(Item::Apple);
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(apple->root.name, "AppleBox");
    const auto coin = m.TemplateGiftBoxPrefab(Item::Coin);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->root.name, "CoinBox");

    // An item without a box gives null quietly; the check on the logs below holds the lookup to
    // that.
    EXPECT_EQ(m.TemplateGiftBoxPrefab(Item::Ketchup), nullptr);
    EXPECT_EQ(m.TemplateGiftBoxPrefab(static_cast<Item>(33)), nullptr);
    EXPECT_TRUE(logs.empty()) << logs.front().text;
}

}  // namespace
}  // namespace rollover::testing
