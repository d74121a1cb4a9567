// The menu manager's editor build panel: its drop-downs forward to the game manager, its sliders move
// the camera from the current level's defaults.

#include "levels/Level.h"
#include "platform/loop/Engine.h"
#include "platform/loop/EngineShortcuts.h"
#include "platform/render/Camera.h"
#include "player/CameraFollow.h"
#include "player/PlayerDecoration.h"
#include "ui/MenuManager.h"

namespace rollover {

namespace {
// Build index of the scene the panel's garage button opens.
constexpr int kGarageSceneIndex = 4;
// Slider units: a position slider moves the camera 10 units per unit, a rotation slider 50°.
constexpr float kOffsetPerUnit = 10.0f;
constexpr float kDegreesPerUnit = 50.0f;

// The options run one ahead of the enum's values: option 0 gives -1, option 1 gives 0, option 3
// gives 2. The cast checks no range, so the drop-down's order has to follow the enum's.
PlayerDecoration::Type DecorationOfOption(int option) {
    return static_cast<PlayerDecoration::Type>(option - 1);
}
}  // namespace

void MenuManager::EditorBuildButtonTapped() {
    Record("EditorBuildButtonTapped");
    if (EditorBuildPanel* panel = Get<EditorBuildPanel>()) panel->Display(!panel->object().activeSelf());
}

void MenuManager::EditorBuildLoadButtonTapped() {
    EditorBuildPanel* panel = Get<EditorBuildPanel>();
    if (!panel) return;
    if (IMenuManager* d = menuDelegate.get()) {
        // The environment option is cast as it stands, without the shift by one that decorations
        // get, so option 0 is the enum value 0.
        d->MenuManagerEditorBuildLoadLevelButtonTapped(
            *this, static_cast<Environment>(EditorBuildPanel::Value(panel->environments)),
            EditorBuildPanel::Value(panel->levels));
    }
    // Closes the panel even when no delegate took the request.
    panel->Display(false);
}

void MenuManager::EditorPlayerDecorationChanged() {
    EditorBuildPanel* panel = Get<EditorBuildPanel>();
    IMenuManager* d = menuDelegate.get();
    if (panel && d)
        d->MenuManagerEditorBuildPlayerDecorationChanged(
            *this, DecorationOfOption(EditorBuildPanel::Value(panel->playerDecoration)));
}

void MenuManager::EditorAIPlayerDecorationChanged() {
    EditorBuildPanel* panel = Get<EditorBuildPanel>();
    IMenuManager* d = menuDelegate.get();
    if (panel && d)
        d->MenuManagerEditorBuildAIPlayerDecorationChanged(
            *this, DecorationOfOption(EditorBuildPanel::Value(panel->aiPlayerDecoration)));
}

void MenuManager::EditorLanguageChanged() {
    EditorBuildPanel* panel = Get<EditorBuildPanel>();
    IMenuManager* d = menuDelegate.get();
    if (panel && d) d->MenuManagerEditorBuildLanguageChanged(*this, EditorBuildPanel::Value(panel->language));
}

void MenuManager::GarrageButtonTapped() {
    if (!object().engine().scenes().LoadScene(kGarageSceneIndex))
        Log::Warning("Editor build: no scene at build index " + std::to_string(kGarageSceneIndex));
}

// Has to run for a level before its sliders are used: they add to these values, which stay at zero
// until then.
void MenuManager::EditorBuildCacheInitialLevelValues(const Level& level) {
    editorBuildDefaultCameraOffset = level.defaultCameraOffset();
    editorBuildDefaultCameraRotation = level.defaultCameraRotation();
}

// Which slider moved doesn't matter: all six are read again and the pose is rebuilt from the
// cached defaults, so repeated calls don't add up.
void MenuManager::EditorSliderValueChanged(EditorSlider& /*slider*/, float /*value*/) {
    EditorBuildPanel* panel = Get<EditorBuildPanel>();
    if (!panel) return;
    float v[6];
    for (int i = 0; i < 6; ++i) {
        const EditorSlider* s = panel->sliders[i].get();
        // A missing slider counts as 0, which leaves its axis at the level's default.
        v[i] = s ? s->Value() : 0.0f;
    }
    // Sliders 0 to 2 are x, y and z of the offset: 0.5 on the first with a default x of 2 gives
    // 0.5 * 10 + 2 = 7.
    const Vector3 offset = Vector3(v[0], v[1], v[2]) * kOffsetPerUnit + editorBuildDefaultCameraOffset;
    // Sliders 3 to 5 turn the camera: 0.2 adds 10° to that axis's default.
    const Vector3 rotation = Vector3(v[3], v[4], v[5]) * kDegreesPerUnit + editorBuildDefaultCameraRotation;
    // The offset goes to the follower but the rotation straight to the camera's transform, so
    // either still applies when the other's target is missing.
    if (CameraFollow* follow = editorBuildCameraFollow.get()) follow->offset = offset;
    if (Camera* camera = mainCamera()) camera->transform().SetLocalEulerAngles(rotation);
}

}  // namespace rollover
