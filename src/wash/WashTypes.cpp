/*
 * Puts the wash bay's component classes into the registry under string names, each tied to its C++
 * type. Each class is added with a chain of pairs that binds a name to a member pointer, Field for
 * data and Operation for a method. Nothing is created or run here, so the function has to be
 * called before a scene using these names is loaded.
 */
#include "wash/WashTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/content/Registry.h"
#include "platform/paint/PaintBrush.h"
#include "platform/paint/PaintChannelCounter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTypes.h"
#include "player/Player.h"
#include "wash/PaintablePlayer.h"
#include "wash/PostProcessing.h"
#include "wash/WashManager.h"
#include "wash/WashPreview.h"
#include "wash/WashSceneController.h"

namespace rollover {

void RegisterWashTypes(ComponentRegistry& registry) {
    registry.Add<PaintablePlayer>("PaintablePlayer")
        .Field("player", &PaintablePlayer::player)
        .Field("wheel", &PaintablePlayer::wheel)
        .Field("spinSpeed", &PaintablePlayer::spinSpeed)
        .Operation("ClearDecals", &PaintablePlayer::ClearDecals);
    // Enumerators have no names at run time, so each state is paired with its text by hand. A
    // state added to WashManager needs its own pair here to be known by name.
    registry.Enum<WashManager::State>("WashManager.State", {{"Loaded", WashManager::State::Loaded},
                                                            {"Washing", WashManager::State::Washing},
                                                            {"Washed", WashManager::State::Washed},
                                                            {"Cleaning", WashManager::State::Cleaning},
                                                            {"Cleaned", WashManager::State::Cleaned}});
    // The strings match the member names letter for letter, "alphaTresholds" and "washPartice"
    // included. Renaming a member leaves its string unchanged, so data that uses the string still
    // finds the field.
    registry.Add<WashManager>("WashManager")
        .Field("alphaTresholds", &WashManager::alphaTresholds)
        .Field("tutorialPanel", &WashManager::tutorialPanel)
        .Field("washedPanel", &WashManager::washedPanel)
        .Field("cleanedPanel", &WashManager::cleanedPanel)
        .Field("player", &WashManager::player)
        .Field("paintSphere", &WashManager::paintSphere)
        .Field("counter", &WashManager::counter)
        .Field("sparkleParticle", &WashManager::sparkleParticle)
        .Field("tinySparkleParticle", &WashManager::tinySparkleParticle)
        .Field("washPartice", &WashManager::washPartice)
        .Field("washAudio", &WashManager::washAudio)
        .Field("washObject", &WashManager::washObject)
        .Field("playerContainer", &WashManager::playerContainer)
        .Operation("NextButtonTapped", &WashManager::NextButtonTapped)
        .Operation("DoneButtonTapped", &WashManager::DoneButtonTapped);
    registry.Add<WashPreview>("WashPreview")
        .Field("player", &WashPreview::player)
        .Field("wheel", &WashPreview::wheel);
    registry.Add<PostProcessing>("PostProcessing").Field("material", &PostProcessing::material);
    // Registered without fields: its player, camera and completion are private and belong to a
    // wash under way, not to stored data.
    registry.Add<WashSceneController>("WashSceneController");
}

}  // namespace rollover
