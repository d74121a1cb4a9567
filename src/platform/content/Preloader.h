#pragma once
// Reads templates before they are first needed, one per frame from its second frame on (its
// scene's first frame shows before any of them is read), so that instantiating them later finds
// them parsed, with their meshes and materials, instead of reading and building them in the
// middle of play. Meant for a loading screen: it lists what the scenes after it will use. An entry
// may also be the file of a scene in the build list ("scenes/Game"), read ahead of its load.
//
//   {"type": "Preloader", "templates": ["Environments/CityEnvironment", "Environments/SnowEnvironment"]}

#include <cstddef>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace rollover {

class ComponentRegistry;

class Preloader : public Component {
public:
    std::vector<std::string> templates;

    // True once every template has been read (a missing or bad one is logged and passed over).
    [[nodiscard]] bool done() const { return next_ >= templates.size(); }

    void Update() override;

private:
    size_t next_ = 0;
    bool firstFrameGone_ = false;
};

void RegisterPreloader(ComponentRegistry& registry);

}  // namespace rollover
