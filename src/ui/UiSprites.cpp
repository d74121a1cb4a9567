/*
 * Builds wheel sprite names and checks the atlas for a sprite, logging each distinct warning once
 * per engine.
 */
#include "ui/UiSprites.h"

#include <set>

#include "platform/loop/Engine.h"
#include "platform/loop/EngineShortcuts.h"
#include "platform/ui/Sprites.h"

namespace rollover {

namespace {
struct ReportedMissingSprites {
    std::set<std::string, std::less<>> warnings;
};
}  // namespace

std::string WheelSprite(Wheel wheel) {
    return "Wheel" + std::string(WheelName(wheel));
}

bool HasSpriteOrWarnOnce(Engine& engine, const std::string& sprite, const std::string& warning) {
    if (SpriteAtlas::Of(engine).Find(sprite)) return true;
    // The warning text is the key, so two missing sprites with the same text log one line.
    if (engine.State<ReportedMissingSprites>().warnings.insert(warning).second) Log::Warning(warning);
    return false;
}

}  // namespace rollover
