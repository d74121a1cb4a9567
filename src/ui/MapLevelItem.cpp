#include "ui/MapLevelItem.h"

#include <set>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprites.h"

namespace rollover {

namespace {

// Sprite names already reported missing, so a map shown again does not repeat the warning.
struct MissingMapSprites {
    std::set<std::string> names;
};

}  // namespace

std::string MapLevelItem::SpriteName(bool isLarge, Environment environment, State state) {
    std::string name = "MapLevelItem";
    if (isLarge) name += "Large";
    name += state == State::Played ? std::to_string(static_cast<int>(environment)) : "Empty";
    return name;
}

void MapLevelItem::UpdateState(State newState) {
    state = newState;
    Image* image = GetComponent<Image>();
    if (!image) return;
    image->sprite = SpriteName(isLarge, environment, newState);
    Engine& engine = object().engine();
    if (SpriteAtlas::Of(engine).Find(image->sprite)) return;
    if (engine.State<MissingMapSprites>().names.insert(image->sprite).second)
        Log::Warning("Map: no sprite '" + image->sprite + "'; the level dot is drawn plain");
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
