#pragma once
// One level dot of the map. Its image shows the environment's picture once the level is played and
// an empty dot until then, in a large form for the levels the map marks out.

#include <cstdint>
#include <string>

#include "levels/Environment.h"
#include "platform/content/Registry.h"
#include "platform/scene/Component.h"

namespace rollover {

class MapLevelItem final : public Component {
public:
    static constexpr const char* kTypeName = "MapLevelItem";
    enum class State : int32_t { NotPlayed = 0, Played = 1 };

    State state = State::NotPlayed;
    Environment environment = Environment::City;
    bool isLarge = false;

    // Records the state and puts the matching sprite into the image on the item's object. A sprite
    // the atlas lacks leaves the image's name set (drawn as a plain dot) and is warned about once.
    void UpdateState(State newState);

    // "MapLevelItem", then "Large" for a large item, then the environment's number when played or
    // "Empty" when not: a large played Snow item is "MapLevelItemLarge4".
    [[nodiscard]] static std::string SpriteName(bool isLarge, Environment environment, State state);
};

void RegisterMapLevelItem(ComponentRegistry& registry);

}  // namespace rollover
