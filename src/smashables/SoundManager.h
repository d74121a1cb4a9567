#pragma once
// The scene's sound bank: clip arrays by material. The fail sound is the audio source on the same
// object.

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/content/Registry.h"
#include "platform/scene/Component.h"

namespace rollover {

class SoundManager : public Component {
public:
    using Clips = std::vector<std::shared_ptr<const AudioClip>>;

    Clips plasticSound;
    Clips woodSound;
    Clips duckSound;
    Clips fruitSound;
    Clips stuckSound;
    Clips glassSound;
    Clips cartonSound;
    Clips squizySound;
    Clips colaSound;
    Clips creamSound;
};

void RegisterSoundManager(ComponentRegistry& registry);

}  // namespace rollover
