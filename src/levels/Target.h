#pragma once
// A trigger volume on the track (finish, finish tutorial, key, or untagged) that tells its level
// which wheel entered it.

#include "levels/ITarget.h"
#include "platform/content/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rollover {

class Target : public Component {
public:
    Ref<ITarget> targetDelegate;

    void OnTriggerEnter(Collider& other) override;
};

void RegisterTarget(ComponentRegistry& registry);

}  // namespace rollover
