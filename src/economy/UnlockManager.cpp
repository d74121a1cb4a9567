// Design note: the fields mirror the store. Every mutating operation writes its entry at once and
// Refresh() rereads everything, so a level load always starts from what is stored. Values read
// back are brought into their documented ranges in memory only; the store keeps what it holds until
// the entry is next written, so a save from a newer build is not rewritten just by being read.

#include "economy/UnlockManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "economy/Const.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/loop/EngineShortcuts.h"
#include "platform/store/Prefs.h"

namespace rollover {

namespace {
// Sums in 64 bits so that no count wraps around.
int ClampToInt(int64_t value, int64_t low = std::numeric_limits<int>::min(),
               int64_t high = std::numeric_limits<int>::max()) {
    // The cast cannot lose anything as long as both bounds fit an int. With the default bounds,
    // 2147483647 + 100 stays at 2147483647.
    return static_cast<int>(std::clamp(value, low, high));
}
}  // namespace

void UnlockManager::Start() {
    Refresh();
}

void UnlockManager::Refresh() {
    PreferenceStore& store = Prefs();
    unlockedItems_ = store.GetInt64(unlockedItemsKey);

    // A selected value that names no wheel (a corrupt entry, or a wheel of a newer build) would index
    // past the wheel models; drive RareA instead.
    const int32_t selected = store.GetInt(selectedWheelKey);
    selectedWheel_ = IsWheel(selected) ? static_cast<Wheel>(selected) : Wheel::RareA;
    coinCount_ = std::max(0, store.GetInt(coinCountKey));
    // Clamping keeps the progress within 0 to 1: a stored race count of 9 is read as 5, which
    // gives 1.0 and not 1.8.
    raceCount_ = std::clamp(store.GetInt(raceCountKey), 0, raceStride);
    arenaCount_ = std::clamp(store.GetInt(arenaCountKey), 0, arenaStride);
    keyCount_ = std::clamp(store.GetInt(keyCountKey), 0, maxKeys);

    // Unknown values are kept (they may be wheels of a newer build); repeats are dropped.
    unlockedWheels_.clear();
    // The list was cleared just above, so a second Refresh does not keep wheels that the store no
    // longer holds. AddUnlockedWheel changes memory only, so reading writes nothing back.
    for (const int32_t value : store.GetIntArray(unlockedWheelsKey))
        AddUnlockedWheel(static_cast<Wheel>(value));
    // The list is never left empty, so there is always a wheel to drive.
    if (unlockedWheels_.empty()) unlockedWheels_.push_back(Wheel::RareA);
}

// --- coins, counters, keys ---

void UnlockManager::IncreaseCoins(int coins) {
    coinCount_ = ClampToInt(int64_t{coinCount_} + coins);
    Prefs().SetInt(coinCountKey, coinCount_);
}

void UnlockManager::DecreaseCoins(int coins) {
    // Stops at 0 instead of refusing: 30 coins less 50 leaves 0. A caller that must not sell short
    // has to check the balance first.
    coinCount_ = ClampToInt(int64_t{coinCount_} - coins, 0);
    Prefs().SetInt(coinCountKey, coinCount_);
}

void UnlockManager::IncreaseRaceCount() {
    // The count stays at the stride until ResetRaceCount, so levels completed while a race is due
    // are not carried over to the next one.
    raceCount_ = std::min(raceCount_ + 1, raceStride);
    Prefs().SetInt(raceCountKey, raceCount_);
}

void UnlockManager::ResetRaceCount() {
    raceCount_ = 0;
    Prefs().SetInt(raceCountKey, raceCount_);
}

float UnlockManager::GetRaceProgress() const {
    return static_cast<float>(raceCount_) / static_cast<float>(raceStride);
}

void UnlockManager::IncreaseArenaCount() {
    arenaCount_ = std::min(arenaCount_ + 1, arenaStride);
    Prefs().SetInt(arenaCountKey, arenaCount_);
}

void UnlockManager::ResetArenaCount() {
    arenaCount_ = 0;
    Prefs().SetInt(arenaCountKey, arenaCount_);
}

float UnlockManager::GetArenaProgress() const {
    return static_cast<float>(arenaCount_) / static_cast<float>(arenaStride);
}

void UnlockManager::IncreaseKeys(int keys) {
    // Keys beyond the limit are lost: 2 held plus 5 gives 3, and 1 held plus -4 gives 0.
    keyCount_ = ClampToInt(int64_t{keyCount_} + keys, 0, maxKeys);
    Prefs().SetInt(keyCountKey, keyCount_);
}

void UnlockManager::DecreaseKeys() {
    keyCount_ = std::max(0, keyCount_ - 1);
    Prefs().SetInt(keyCountKey, keyCount_);
}

void UnlockManager::ClearKeys() {
    keyCount_ = 0;
    Prefs().SetInt(keyCountKey, keyCount_);
}

// --- wheels ---

std::vector<Wheel> UnlockManager::LockedWheels(std::span<const Wheel> pool) const {
    std::vector<Wheel> locked;
    for (const Wheel w : pool) {
        if (!IsWheelUnlocked(w)) locked.push_back(w);
    }
    return locked;
}

std::optional<Wheel> UnlockManager::Pick(const std::vector<Wheel>& candidates) {
    if (candidates.empty()) return std::nullopt;
    // Range leaves out its upper bound, so six candidates give indices 0 to 5. The empty case has
    // to return first because it has no valid index.
    return candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

Wheel UnlockManager::GetRandomWheelForAI() const {
    // The pool is a fixed, non-empty array, so unlike Pick this needs no empty case; its 12 wheels
    // give indices 0 to 11.
    return opponentPool[static_cast<size_t>(Random::Range(0, static_cast<int>(opponentPool.size())))];
}

std::optional<Wheel> UnlockManager::UnlockRandomWheel(std::span<const Wheel> wheels, bool decreaseCoins) {
    // Candidates are collected before any coins are taken, so a player who owns the whole pool is
    // not charged.
    const std::vector<Wheel> candidates = LockedWheels(wheels);
    if (candidates.empty()) return std::nullopt;
    if (decreaseCoins) {
        // DecreaseCoins would take a balance of 600 down to 0 and let the unlock go on, so the
        // price is checked here. Exactly 1000 coins is enough and leaves 0.
        if (coinCount_ < Const::WheelPrice) return std::nullopt;
        DecreaseCoins(Const::WheelPrice);
    }
    const std::optional<Wheel> wheel = Pick(candidates);
    // Pick cannot come back empty here, since the candidates were checked above.
    AddUnlockedWheel(*wheel);
    StoreUnlockedWheels();
    return wheel;
}

std::optional<Wheel> UnlockManager::UnlockRandomRareWheel() {
    return UnlockRandomWheel(rarePool, true);
}

std::optional<Wheel> UnlockManager::UnlockRandomEpicWheel() {
    return UnlockRandomWheel(epicPool, false);
}

std::optional<Wheel> UnlockManager::GetRandomWheelToUnlock() const {
    // Each draw is empty once its whole pool is unlocked, which passes the choice to the next
    // pool. With all legend wheels unlocked and two epic ones locked, one of those two is
    // returned; with all three pools unlocked the result is none.
    if (auto legend = GetRandomLegendWheelToUnlock()) return legend;
    if (auto epic = GetRandomEpicWheelToUnlock()) return epic;
    return GetRandomRareWheelToUnlock();
}

std::optional<Wheel> UnlockManager::GetRandomRareWheelToUnlock() const {
    return Pick(LockedWheels(rarePool));
}

std::optional<Wheel> UnlockManager::GetRandomEpicWheelToUnlock() const {
    return Pick(LockedWheels(epicPool));
}

std::optional<Wheel> UnlockManager::GetRandomLegendWheelToUnlock(std::optional<Wheel> except) const {
    std::vector<Wheel> candidates = LockedWheels(legendPool);
    // The size test comes before the removal so that the exclusion can never empty the list. With
    // LegendA and LegendB locked and LegendA excluded, LegendB is left; with only LegendA locked,
    // it stays. An `except` that is already unlocked is not in the list and removes nothing.
    if (candidates.size() >= 2 && except) std::erase(candidates, *except);
    return Pick(candidates);
}

void UnlockManager::AddUnlockedWheel(Wheel wheel) {
    // Keeps the list free of repeats. It does not write the store: callers that change what the
    // player owns follow it with StoreUnlockedWheels.
    if (!IsWheelUnlocked(wheel)) unlockedWheels_.push_back(wheel);
}

void UnlockManager::StoreUnlockedWheels() const {
    std::vector<int32_t> values;
    values.reserve(unlockedWheels_.size());
    // Values that name no known wheel, kept by Refresh, are written back too, so unlocking a wheel
    // does not erase them.
    for (const Wheel w : unlockedWheels_) values.push_back(static_cast<int32_t>(w));
    Prefs().SetIntArray(unlockedWheelsKey, values);
}

void UnlockManager::UnlockWheel(Wheel wheel) {
    AddUnlockedWheel(wheel);
    StoreUnlockedWheels();
}

bool UnlockManager::SelectWheel(Wheel wheel) {
    if (!IsWheelUnlocked(wheel)) return false;
    selectedWheel_ = wheel;
    Prefs().SetInt(selectedWheelKey, static_cast<int32_t>(wheel));
    // Told last, when both the field and the store already hold the new wheel, so the receiver can
    // read it from GetSelectedWheel.
    if (IUnlockManager* d = unlockDelegate.get()) d->UnlockManagerDidSelectWheel(*this);
    return true;
}

bool UnlockManager::IsWheelUnlocked(Wheel wheel) const {
    return std::find(unlockedWheels_.begin(), unlockedWheels_.end(), wheel) != unlockedWheels_.end();
}

// --- items ---

bool UnlockManager::GetBitValue(int index, int64_t data) {
    // Shifting a 64-bit value by a negative count or by 64 or more is undefined, so such indices
    // are turned away first.
    if (index < 0 || index > 63) return false;
    // Shifted as unsigned so that bit 63, the sign bit, reads like the others. For data 5 (binary
    // 101), index 2 gives true and index 1 gives false.
    return ((static_cast<uint64_t>(data) >> index) & 1U) != 0;
}

int64_t UnlockManager::SetBitValue(int index, int64_t data) {
    if (index < 0 || index > 63) return data;
    // Only ever adds a bit: index 1 on data 4 gives 6, and a bit already set stays set, so
    // completing a level again is harmless.
    return static_cast<int64_t>(static_cast<uint64_t>(data) | (uint64_t{1} << index));
}

bool UnlockManager::IsItemUnlocked(Item item) const {
    const auto index = static_cast<int>(item);
    // The opposite answer to GetBitValue, which is false out of range; without this line Coin, at
    // -1, would count as locked.
    if (index < 0 || index > 63) return true;
    return GetBitValue(index, unlockedItems_);
}

std::optional<Item> UnlockManager::UnlockItemOfLevel(int levelIndex) {
    // The first matching row wins, so a second row for the same level has no effect.
    const auto row = std::find_if(itemUnlockData.begin(), itemUnlockData.end(),
                                  [levelIndex](const ItemUnlockData& r) { return r.level == levelIndex; });
    if (row != itemUnlockData.end()) {
        // Coin has no bit in the mask, so it is returned without touching the store.
        if (row->item != Item::Coin) {
            unlockedItems_ = SetBitValue(static_cast<int>(row->item), unlockedItems_);
            Prefs().SetInt64(unlockedItemsKey, unlockedItems_);
        }
        return row->item;
    }
    // An empty table has no last row to count coin gifts from.
    if (itemUnlockData.empty()) return std::nullopt;
    const int64_t sinceLast = int64_t{levelIndex} - itemUnlockData.back().level;
    // With a last row at level 20, levels 23 and 26 give Coin while 21 and 22 give none. The sign
    // test is needed because a level without a row before the last one, such as 17, gives -3,
    // whose remainder is also 0.
    if (sinceLast >= 0 && sinceLast % 3 == 0) return Item::Coin;
    return std::nullopt;
}

std::shared_ptr<const Template> UnlockManager::TemplateGiftBoxPrefab(Item item) const {
    const std::string_view name = ItemName(item);
    // Without this, a value with no name would look up the bare prefix as if it were a template.
    if (name.empty()) return nullptr;
    return TemplateLibrary::Current().TryGet("Prefabs/GiftBoxes/GiftBox" + std::string(name));
}

void RegisterUnlockManager(ComponentRegistry& registry) {
    // Only the level table and the delegate come from content; the coins, counters and wheels come
    // from the store through Refresh.
    registry.Add<UnlockManager>("UnlockManager")
        .Field("itemUnlockData", &UnlockManager::itemUnlockData)
        .Field("unlockDelegate", &UnlockManager::unlockDelegate);
}

}  // namespace rollover
