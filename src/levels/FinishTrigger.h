#pragma once
// The finish gate's decoration: when the person's wheel enters, it plays its scale animation, lights
// up in hlColor and throws confetti for 2 s. It does not affect the level.

#include "platform/content/Codecs.h"
#include "platform/content/Registry.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace rollover {

class FinishTrigger : public Component {
public:
    TemplateRef confettiParticle;
    // Where the confetti is created.
    Ref<Object> confettiPos;
    Color hlColor{1, 1, 1, 1};

    void OnTriggerEnter(Collider& other) override;
};

void RegisterFinishTrigger(ComponentRegistry& registry);

}  // namespace rollover
