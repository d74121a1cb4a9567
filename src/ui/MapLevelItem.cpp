/*
 * Keeps a map dot's picture in step with its state by building the sprite's name from size,
 * environment and state. The registration makes the three fields and the state names available to
 * content.
 */
#include "ui/MapLevelItem.h"

#include <utility>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"
#include "ui/UiSprites.h"

namespace rollover {

namespace {}  // namespace

std::string MapLevelItem::SpriteName(bool isLarge, Environment environment, State state) {
    std::string name = "MapLevelItem";
    if (isLarge) name += "Large";
    // The environment's number is part of the sprite name, so renumbering the enum would make
    // played dots ask for other sprites. A large dot not yet played gives
    // "MapLevelItemLargeEmpty".
    name += state == State::Played ? std::to_string(static_cast<int>(environment)) : "Empty";
    return name;
}

void MapLevelItem::UpdateState(State newState) {
    // Stored before the image is looked up, so an item without an image still knows its state.
    state = newState;
    Image* image = GetComponent<Image>();
    if (!image) return;
    image->sprite = SpriteName(isLarge, environment, newState);
    // A missing sprite leaves the name set: the image draws as a plain dot.
    (void)HasSpriteOrWarnOnce(object().engine(), image->sprite,
                              "Map: no sprite '" + image->sprite + "'; the level dot is drawn plain");
}

void RegisterMapLevelItem(ComponentRegistry& registry) {
    registry.Enum<MapLevelItem::State>("MapLevelItem.State", {{"NotPlayed", MapLevelItem::State::NotPlayed},
                                                              {"Played", MapLevelItem::State::Played}});
    registry.Add<MapLevelItem>(MapLevelItem::kTypeName)
        .Field("state", &MapLevelItem::state)
        .Field("environment", &MapLevelItem::environment)
        .Field("isLarge", &MapLevelItem::isLarge);
}

}  // namespace rollover
