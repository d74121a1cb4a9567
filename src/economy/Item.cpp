/*
 * Ties each Item value to its text name through a single table. ItemName searches the table for a
 * value, and RegisterItem copies the same rows into the registry, so the names content uses and
 * the names in resource paths cannot drift apart.
 */
#include "economy/Item.h"

#include <array>
#include <utility>

namespace rollover {

namespace {
// The size must match the rows. One row too many does not compile, while a size set too high
// leaves trailing rows with an empty name and value 0, which RegisterItem would register as well.
constexpr std::array<std::pair<std::string_view, Item>, 38> kItemNames{{
    {"Coin", Item::Coin},
    {"Apple", Item::Apple},
    {"EggCartoon", Item::EggCartoon},
    {"IceBrick", Item::IceBrick},
    {"Lighter", Item::Lighter},
    {"PaperCup", Item::PaperCup},
    {"SoccerBall", Item::SoccerBall},
    {"SodaCan", Item::SodaCan},
    {"SpagettiSponge", Item::SpagettiSponge},
    {"TidePod", Item::TidePod},
    {"LightBulb", Item::LightBulb},
    {"Corn", Item::Corn},
    {"Eclair", Item::Eclair},
    {"Jenga", Item::Jenga},
    {"Poo", Item::Poo},
    {"Salami", Item::Salami},
    {"HotDog", Item::HotDog},
    {"SoccerBall2", Item::SoccerBall2},
    {"Brick", Item::Brick},
    {"BathBomb", Item::BathBomb},
    {"IceCream", Item::IceCream},
    {"Keyboard", Item::Keyboard},
    {"LongBalloon", Item::LongBalloon},
    {"Mandarin", Item::Mandarin},
    {"MilkBox", Item::MilkBox},
    {"Octopus", Item::Octopus},
    {"PiggyBank", Item::PiggyBank},
    {"RubberChick", Item::RubberChick},
    {"RubberDuck", Item::RubberDuck},
    {"RubikCube", Item::RubikCube},
    {"Squash", Item::Squash},
    {"ToothPaste", Item::ToothPaste},
    {"Train", Item::Train},
    {"Egg", Item::Egg},
    {"Spagetti", Item::Spagetti},
    {"Acne", Item::Acne},
    {"AmericanBall", Item::AmericanBall},
    {"Ketchup", Item::Ketchup},
}};
}  // namespace

std::string_view ItemName(Item item) {
    // A linear search; a value without a row, such as 33, falls through to the empty name.
    for (const auto& [name, value] : kItemNames) {
        if (value == item) return name;
    }
    return {};
}

void RegisterItem(ComponentRegistry& registry) {
    std::vector<std::pair<std::string, Item>> values;
    values.reserve(kItemNames.size());
    for (const auto& [name, value] : kItemNames) values.emplace_back(std::string(name), value);
    registry.Enum<Item>("Item", std::move(values));
}

}  // namespace rollover
