#pragma once
// Shared base of the objects that come apart under the wheel: their pieces are rigid bodies that
// wait, kinematic, inside the object's template until the kind frees them, and an `exploder`
// collider placed among the pieces pushes them apart for a moment after the break.

#include <vector>

#include "platform/loop/Sequence.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Ref.h"
#include "smashables/Smashable.h"

namespace rollover {

class SkinnedMeshRenderer;

class BreakApartSmashable : public Smashable {
protected:
    // How long the exploder keeps pushing before DisableExploder switches it off.
    static constexpr double kExploderDisableDelay = 1.0;
    // How long freed pieces keep their physics before DisableBodies removes it.
    static constexpr double kBodiesDisableDelay = 2.0;

    // Every active rigid body on `root` and below it, in hierarchy order.
    [[nodiscard]] static std::vector<Ref<Rigidbody>> CollectBodies(const Object& root);
    // Hands every body still alive to the simulation; the bodies of one call ignore each other.
    static void FreeBodies(const std::vector<Ref<Rigidbody>>& list);
    // Blend shape 0 of `mesh`, or 0 without a mesh.
    [[nodiscard]] static float Weight(const Ref<SkinnedMeshRenderer>& mesh);
    static void SetWeight(const Ref<SkinnedMeshRenderer>& mesh, float weight);
    // Shows or hides an object when it exists.
    static void SetShown(const Ref<Object>& target, bool shown);

    // Waits, then disables `exploder` (the component stays).
    Sequence DisableExploder();
    // Waits, then destroys every rigid body in `bodies`; the piece objects stay where they lie.
    Sequence DisableBodies();

    std::vector<Ref<Rigidbody>> bodies;
    Ref<Collider> exploder;
    // DisableBodies also empties `bodies` when set.
    bool emptyBodiesWhenDisabled = false;
};

}  // namespace rollover
