/*
 * Ties each clip array of the sound bank to a content key spelled like its member, so a new array
 * needs both the member and a Field line here before content can fill it.
 */
#include "smashables/SoundManager.h"

#include "platform/audio/AudioTypes.h"

namespace rollover {

void RegisterSoundManager(ComponentRegistry& registry) {
    registry.Add<SoundManager>("SoundManager")
        .Field("plasticSound", &SoundManager::plasticSound)
        .Field("woodSound", &SoundManager::woodSound)
        .Field("duckSound", &SoundManager::duckSound)
        .Field("fruitSound", &SoundManager::fruitSound)
        .Field("stuckSound", &SoundManager::stuckSound)
        .Field("glassSound", &SoundManager::glassSound)
        .Field("cartonSound", &SoundManager::cartonSound)
        .Field("squizySound", &SoundManager::squizySound)
        .Field("colaSound", &SoundManager::colaSound)
        .Field("creamSound", &SoundManager::creamSound);
}

}  // namespace rollover
