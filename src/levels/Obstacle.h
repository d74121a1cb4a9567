#pragma once
// A trigger volume that fails the level when the person's wheel enters it. Its animation runs at
// 0.8 speed and freezes on the hit.

#include "levels/IObstacle.h"
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rollover {

class Obstacle : public Component {
public:
    Ref<IObstacle> obstacleDelegate;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    Ref<Animator> animator_;
};

void RegisterObstacle(ComponentRegistry& registry);

}  // namespace rollover
