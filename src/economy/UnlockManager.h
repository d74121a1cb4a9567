#pragma once
// The player's possessions and counters, kept in the preference store: coins, keys towards a chest
// (at most 3), the unlocked wheels and the selected one, the items unlocked by level, and the
// counters that lead to a race (every 5 normal levels) and an arena (every 8). It also makes every
// random choice of a wheel. Every change is written to the store at once; Refresh() rereads it all.
//
// One component in the game scene, on the main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "economy/IUnlockManager.h"
#include "economy/Item.h"
#include "economy/ItemUnlockData.h"
#include "economy/Wheel.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rollover {

class UnlockManager : public Component {
public:
    // Preference store keys. Shipped keys: never rename them.
    static constexpr std::string_view unlockedItemsKey = "UnlockedItems_v1.6";
    static constexpr std::string_view coinCountKey = "CoinCount";
    static constexpr std::string_view unlockedWheelsKey = "UnlockedWheels_v2.1.3";
    static constexpr std::string_view selectedWheelKey = "SelectedWheel_v2.1.3";
    static constexpr std::string_view keyCountKey = "KeyCount";
    static constexpr std::string_view raceCountKey = "RaceCount";
    static constexpr std::string_view arenaCountKey = "ArenaCount";

    // Completed normal levels that fill the race and the arena counter.
    static constexpr int raceStride = 5;
    static constexpr int arenaStride = 8;
    // Most keys held at once.
    static constexpr int maxKeys = 3;

    // The fixed pools of the random choices, in candidate order. LegendG to LegendI are in none of
    // them: only UnlockWheel naming one of them unlocks it.
    static constexpr std::array<Wheel, 12> opponentPool{
        Wheel::EpicA,   Wheel::EpicB,   Wheel::EpicC,   Wheel::EpicD,   Wheel::EpicE,   Wheel::EpicF,
        Wheel::LegendA, Wheel::LegendB, Wheel::LegendC, Wheel::LegendD, Wheel::LegendE, Wheel::LegendF};
    static constexpr std::array<Wheel, 9> rarePool{Wheel::RareA, Wheel::RareB, Wheel::RareC,
                                                   Wheel::RareD, Wheel::RareE, Wheel::RareF,
                                                   Wheel::RareG, Wheel::RareH, Wheel::RareI};
    static constexpr std::array<Wheel, 6> epicPool{Wheel::EpicA, Wheel::EpicB, Wheel::EpicC,
                                                   Wheel::EpicD, Wheel::EpicE, Wheel::EpicF};
    static constexpr std::array<Wheel, 6> legendPool{Wheel::LegendA, Wheel::LegendB, Wheel::LegendC,
                                                     Wheel::LegendD, Wheel::LegendE, Wheel::LegendF};

    // The level table (content), rows in ascending `level` order. Its last row's level is where the
    // coin gifts of later levels start; with no rows no level gives anything.
    std::vector<ItemUnlockData> itemUnlockData;
    // Told when a wheel is selected.
    Ref<IUnlockManager> unlockDelegate;

    void Start() override;

    // Rereads every entry from the store. A new player owns and drives RareA (kept in memory only
    // until the wheel list is next written) and has no coins, keys, items or counters.
    void Refresh();

    // Coins. The balance saturates at the largest int instead of wrapping; a decrease stops at 0.
    void IncreaseCoins(int coins);
    void DecreaseCoins(int coins);
    [[nodiscard]] int GetCurrentCoinCount() const { return coinCount_; }

    // Race counter, 0 to raceStride; progress is count / raceStride (0, 0.2, ... 1).
    void IncreaseRaceCount();
    void ResetRaceCount();
    [[nodiscard]] float GetRaceProgress() const;
    [[nodiscard]] int GetRaceCount() const { return raceCount_; }

    // Arena counter, 0 to arenaStride.
    void IncreaseArenaCount();
    void ResetArenaCount();
    [[nodiscard]] float GetArenaProgress() const;
    [[nodiscard]] int GetArenaCount() const { return arenaCount_; }

    // Keys, 0 to maxKeys. IncreaseKeys takes a negative count too; the result is clamped.
    void IncreaseKeys(int keys);
    void DecreaseKeys();
    void ClearKeys();
    [[nodiscard]] int GetCurrentKeyCount() const { return keyCount_; }

    // A random wheel of the opponent pool, unlocked or not, for the computer's wheel in a race.
    [[nodiscard]] Wheel GetRandomWheelForAI() const;
    // Buys a random locked rare wheel for Const::WheelPrice coins. None, with nothing changed, when
    // every rare wheel is unlocked or the balance is short. The wheel is not selected.
    std::optional<Wheel> UnlockRandomRareWheel();
    // Unlocks a random locked epic wheel for free (after a rewarded advertisement); none when every
    // epic wheel is unlocked. The wheel is not selected.
    std::optional<Wheel> UnlockRandomEpicWheel();
    // A locked wheel to offer, nothing unlocked: a legend one, else an epic one, else a rare one.
    [[nodiscard]] std::optional<Wheel> GetRandomWheelToUnlock() const;
    // A uniformly random locked wheel of the pool, or none when all of it is unlocked.
    [[nodiscard]] std::optional<Wheel> GetRandomRareWheelToUnlock() const;
    [[nodiscard]] std::optional<Wheel> GetRandomEpicWheelToUnlock() const;
    // Avoids `except` when another locked legend wheel exists; with exactly one left, that one is
    // returned even when it is `except`.
    [[nodiscard]] std::optional<Wheel> GetRandomLegendWheelToUnlock(
        std::optional<Wheel> except = std::nullopt) const;

    // Appends `wheel` to the unlocked wheels if absent and writes the whole list (also when nothing
    // was added). Does not select it.
    void UnlockWheel(Wheel wheel);
    // Selects an unlocked wheel, stores it and tells the delegate; false, changing nothing, for a
    // locked one.
    bool SelectWheel(Wheel wheel);
    [[nodiscard]] Wheel GetSelectedWheel() const { return selectedWheel_; }
    [[nodiscard]] bool IsWheelUnlocked(Wheel wheel) const;
    // In unlock order, without repeats.
    [[nodiscard]] const std::vector<Wheel>& unlockedWheels() const { return unlockedWheels_; }

    // True for any value outside 0 to 63 (so Coin always is); else whether that item's bit is set.
    [[nodiscard]] bool IsItemUnlocked(Item item) const;
    // Bit n set when item n has been unlocked.
    [[nodiscard]] int64_t unlockedItems() const { return unlockedItems_; }
    // Unlocks and returns the item of the normal level just completed (zero-based index): the first
    // row of the table for that level (Coin for a coin gift). Past the last row's level L, every
    // level L + 3k gives Coin; any other level gives none.
    std::optional<Item> UnlockItemOfLevel(int levelIndex);

    // The gift-box template "Prefabs/GiftBoxes/GiftBox" + the item's name, or none when it does not
    // exist (or the value names no item).
    [[nodiscard]] std::shared_ptr<const Template> TemplateGiftBoxPrefab(Item item) const;

private:
    // Shared body of the two random unlocks.
    std::optional<Wheel> UnlockRandomWheel(std::span<const Wheel> wheels, bool decreaseCoins);
    // The locked wheels of `pool`, in pool order.
    [[nodiscard]] std::vector<Wheel> LockedWheels(std::span<const Wheel> pool) const;
    // A uniform draw from `candidates`; none when it is empty.
    [[nodiscard]] static std::optional<Wheel> Pick(const std::vector<Wheel>& candidates);
    [[nodiscard]] static bool GetBitValue(int index, int64_t data);
    [[nodiscard]] static int64_t SetBitValue(int index, int64_t data);
    void AddUnlockedWheel(Wheel wheel);
    void StoreUnlockedWheels() const;

    int64_t unlockedItems_ = 0;
    int coinCount_ = 0;
    std::vector<Wheel> unlockedWheels_{Wheel::RareA};
    Wheel selectedWheel_ = Wheel::RareA;
    int keyCount_ = 0;
    int raceCount_ = 0;
    int arenaCount_ = 0;
};

void RegisterUnlockManager(ComponentRegistry& registry);

}  // namespace rollover
