/*
 * Gives new settings a default sky material and looks up the settings held by the current engine.
 */
#include "platform/render/RenderSettings.h"

#include "platform/loop/Engine.h"

namespace rollover {

RenderSettings::RenderSettings() : skybox(std::make_shared<Material>("Sky")) {
    skybox->name = "Default Sky";
}

RenderSettings& RenderSettings::Current() {
    return Engine::Current().State<RenderSettings>();
}

}  // namespace rollover
