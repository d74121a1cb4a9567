#pragma once
// The kinds of smashable object that the player unlocks level by level. Values are stored as bit
// indices of the unlocked-items entry, so they never change; 33 is unused. Coin is not an object:
// it stands for a coin gift where an item would otherwise be given.

#include <cstdint>
#include <string_view>

#include "platform/content/Registry.h"

namespace rollover {

enum class Item : int32_t {
    Coin = -1,
    Apple = 0,
    EggCartoon = 1,
    IceBrick = 2,
    Lighter = 3,
    PaperCup = 4,
    SoccerBall = 5,
    SodaCan = 6,
    SpagettiSponge = 7,
    TidePod = 8,
    LightBulb = 9,
    Corn = 10,
    Eclair = 11,
    Jenga = 12,
    Poo = 13,
    Salami = 14,
    HotDog = 15,
    SoccerBall2 = 16,
    Brick = 17,
    BathBomb = 18,
    IceCream = 19,
    Keyboard = 20,
    LongBalloon = 21,
    Mandarin = 22,
    MilkBox = 23,
    Octopus = 24,
    PiggyBank = 25,
    RubberChick = 26,
    RubberDuck = 27,
    RubikCube = 28,
    Squash = 29,
    ToothPaste = 30,
    Train = 31,
    Egg = 32,
    Spagetti = 34,
    Acne = 35,
    AmericanBall = 36,
    Ketchup = 37,
};

// The enumerator's name ("Apple", "Coin"), which is also the suffix of the item's resource paths.
// Empty for a value that names no item.
[[nodiscard]] std::string_view ItemName(Item item);

// Registers the enum under the name "Item".
void RegisterItem(ComponentRegistry& registry);

}  // namespace rollover
