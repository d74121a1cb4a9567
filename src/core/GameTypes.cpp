/*
 * Gathers the registrations of the game's areas, from the economy to the wash, behind one call.
 * RegisterGameTypes keeps no state of its own: it hands the same registry to each area's Register
 * function in turn. An area added to the game needs its call here before content can name its
 * types through this registry.
 */
#include "core/GameTypes.h"

#include "core/GameManager.h"
#include "core/LoadAsync.h"
#include "economy/EconomyTypes.h"
#include "levels/LevelTypes.h"
#include "monetisation/AdManager.h"
#include "player/PanGestureRecognizer.h"
#include "player/PlayerTypes.h"
#include "smashables/SmashableTypes.h"
#include "tools/ToolTypes.h"
#include "ui/EditorSlider.h"
#include "ui/MenuManager.h"
#include "ui/UILocalize.h"
#include "ui/UiSounds.h"
#include "wash/WashTypes.h"

namespace rollover {

void RegisterGameTypes(ComponentRegistry& registry) {
    RegisterEconomyTypes(registry);
    RegisterPanGestureRecognizer(registry);
    RegisterSmashableTypes(registry);
    RegisterPlayerTypes(registry);
    RegisterLevelTypes(registry);
    RegisterEditorSlider(registry);
    RegisterMenuManager(registry);
    RegisterUiSounds(registry);
    RegisterLocalizationTypes(registry);
    RegisterLoadAsync(registry);
    RegisterAdManager(registry);
    RegisterGameManager(registry);
    RegisterToolTypes(registry);
    RegisterWashTypes(registry);
}

}  // namespace rollover
