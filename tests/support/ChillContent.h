#pragma once
// A small chill run defined in the template library for the tests: a road piece, the three pit
// stops (each with its trigger, the stores with a door, the wheel store with a display stand and
// wheel) and a level "Prefabs/ChillLevels/Level0" whose smash store offers an egg, an apple and a
// crate (the crate's item absent from any unlock table).

#include <string>

#include "platform/content/TemplateLibrary.h"

namespace rollover::testing {

inline json ChillPitStopTemplate(const std::string& kind) {
    json stop = json::parse(R"({
      "name": "Stop",
      "components": [{"type": "PitStop", "target": "Target"}],
      "children": [
        {"name": "Target", "tag": "PitStopTarget", "position": [0, 0, 13],
         "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Target"}]}
      ]
    })");
    stop["name"] = kind;
    stop["components"][0]["fields"] = {{"type", kind}};
    if (kind != "WheelWash") {
        stop["children"].push_back({{"name", "Door"}, {"components", json::array({{{"type", "Animator"}}})}});
        stop["components"][0]["doorAnimator"] = "Door";
    }
    if (kind == "WheelStore") {
        stop["children"].push_back(json::parse(R"({"name": "Stand", "components": [{"type": "Animator"}],
            "children": [{"name": "DisplayWheel", "components": [{"type": "Player"}]}]})"));
        stop["components"][0]["wheelAnimator"] = "Stand";
        stop["components"][0]["player"] = "Stand/DisplayWheel";
    }
    return stop;
}

inline json ChillLevelTemplate() {
    return json::parse(R"({
      "name": "Chill",
      "components": [{"type": "ChillLevel", "environment": "None", "player": "Wheel", "initialRoad": "InitialRoad",
                      "leftBounds": 9, "rightBounds": -10,
                      "roadTemplate": "Test/Chill/Road",
                      "smashStoreTemplate": "Test/Chill/SmashStore", "wheelWashTemplate": "Test/Chill/WheelWash",
                      "wheelStoreTemplate": "Test/Chill/WheelStore",
                      "smashStoreItems": [{"template": "Test/Chill/Egg", "thumbnail": "ItemEgg"},
                                          {"template": "Test/Chill/Apple", "thumbnail": "ItemApple"},
                                          {"template": "Test/Chill/Crate", "thumbnail": "ItemCrate"}]}],
      "children": [
        {"name": "Wheel", "tag": "Player", "position": [0, 0.9, 6],
         "components": [{"type": "Rigidbody"}, {"type": "PanGestureRecognizer"}, {"type": "Player"}]},
        {"name": "InitialRoad", "components": [{"type": "BoxCollider", "size": [3, 0.7, 21]}]}
      ]
    })");
}

inline json ChillObjectTemplate(const std::string& name, const std::string& item) {
    json object{{"name", name}, {"components", json::array({{{"type", "Smashable"}, {"item", item}}})}};
    return object;
}

// Defines the run's templates; `level` replaces the level template (for broken variants).
inline void DefineChillContent(const json& level = ChillLevelTemplate()) {
    TemplateLibrary& library = TemplateLibrary::Current();
    library.Define("Test/Chill/Road", json::parse(R"({"name": "Road",
        "components": [{"type": "BoxCollider", "size": [3, 0.7, 21]}]})"));
    for (const char* kind : {"WheelStore", "SmashStore", "WheelWash"}) {
        library.Define(std::string("Test/Chill/") + kind, ChillPitStopTemplate(kind));
    }
    library.Define("Test/Chill/Egg", ChillObjectTemplate("Egg", "Egg"));
    library.Define("Test/Chill/Apple", ChillObjectTemplate("Apple", "Apple"));
    // A crate of two objects: the first carries no unlock row, the second the lighter's.
    library.Define("Test/Chill/Crate", json::parse(R"({"name": "Crate", "children": [
        {"name": "A", "components": [{"type": "Smashable", "item": "Octopus"}]},
        {"name": "B", "components": [{"type": "Smashable", "item": "Lighter"}]}]})"));
    library.Define("Prefabs/ChillLevels/Level0", level);
}

}  // namespace rollover::testing
