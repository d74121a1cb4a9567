#pragma once
// The engine's animators, advanced once per frame in the animator phase, in the order they were
// enabled. An engine module (see EngineModule in Engine.h).

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/loop/Engine.h"
#include "platform/scene/Ref.h"

namespace rollover {

class AnimatorSystem {
public:
    static constexpr auto kModule = EngineModule::Animators;

    explicit AnimatorSystem(Engine& engine);
    ~AnimatorSystem();
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    void Add(Animator* a) { animators_.emplace_back(a); }
    void Remove(Animator* a);

private:
    void Advance();

    Engine& engine_;
    int hookId_ = 0;
    std::vector<Ref<Animator>> animators_;  // in the order they were enabled
    std::vector<Ref<Animator>> snapshot_;
};

}  // namespace rollover
