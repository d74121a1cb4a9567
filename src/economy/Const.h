#pragma once
// The economy's prices and rewards, in coins.

namespace rollover {

struct Const {
    // Price of a random rare wheel in the shop; the store badges show once the balance reaches it.
    static constexpr int WheelPrice = 1000;
    // Coin gift of a mystery box that holds Coin.
    static constexpr int MysteryBoxCoins = 50;
    // Reward of a completed bonus normal level.
    static constexpr int BonusCoins = 125;
    // Reward of a completed race.
    static constexpr int RaceCoins = 125;
    // Reward of a completed arena.
    static constexpr int ArenaCoins = 125;

    // Reward of a completed ordinary level: a fresh draw from 60 to 79 inclusive on every call, from
    // the current engine's generator.
    [[nodiscard]] static int LevelCompletionPrice();
};

}  // namespace rollover
