/*
 * Answers the player's wheel entering the trigger with an animation flag, a highlight colour and a
 * burst of confetti, each guarded on its own so that a gate lacking one part still shows the
 * others.
 */
#include "levels/FinishTrigger.h"

#include "platform/anim/Animator.h"
#include "platform/content/Instantiate.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace rollover {

namespace {
constexpr double kConfettiSeconds = 2;
}  // namespace

void FinishTrigger::OnTriggerEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    if (Animator* a = GetComponent<Animator>()) a->SetBool("CubeScale", true);
    if (MeshRenderer* r = GetComponent<MeshRenderer>()) r->material()->SetColor(hlColor);
    const Template* confetti = confettiParticle.get();
    Object* at = confettiPos.get();
    if (confetti && at) {
        // Created without a parent at the marker's position, then scheduled for removal so that
        // bursts do not pile up.
        if (Object* instance = Instantiate(*confetti, nullptr, at->transform().position())) {
            Object::Destroy(instance, kConfettiSeconds);
        }
    }
}

void RegisterFinishTrigger(ComponentRegistry& registry) {
    registry.Add<FinishTrigger>("FinishTrigger")
        .Field("confettiParticle", &FinishTrigger::confettiParticle)
        .Field("confettiPos", &FinishTrigger::confettiPos)
        .Field("hlColor", &FinishTrigger::hlColor);
}

}  // namespace rollover
