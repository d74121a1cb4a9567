/*
 * Fills one component registry with the smashable base, the sound bank, the smashable kinds and
 * the burst piece. Nothing is registered by itself: the caller hands in the registry, and it is
 * passed by reference to the registering function of each group. No state is kept here.
 */
#include "smashables/SmashableTypes.h"

#include "smashables/AcneSmashable.h"
#include "smashables/AppleSmashable.h"
#include "smashables/BlendShapeSmashable.h"
#include "smashables/BurstPiece.h"
#include "smashables/ContainerSwapSmashables.h"
#include "smashables/EclairSmashable.h"
#include "smashables/EpilationSmashable.h"
#include "smashables/HotDogSmashable.h"
#include "smashables/IceCreamSmashable.h"
#include "smashables/MultiHitSmashables.h"
#include "smashables/PooSmashable.h"
#include "smashables/ReleasedPieceSmashables.h"
#include "smashables/SalamiSmashable.h"
#include "smashables/Smashable.h"
#include "smashables/SoundManager.h"

namespace rollover {

namespace {

// The kinds that deform without falling apart.
void RegisterSquashKinds(ComponentRegistry& registry) {
    // A new squashing kind needs its header included above and its registering call in this list.
    RegisterBlendShapeSmashables(registry);
    RegisterAppleSmashables(registry);
    RegisterPooSmashable(registry);
    RegisterSalamiSmashable(registry);
    RegisterAcneSmashable(registry);
    RegisterHotDogSmashable(registry);
    RegisterEclairSmashable(registry);
    RegisterIceCreamSmashables(registry);
    RegisterEpilationSmashable(registry);
}

}  // namespace

// The groups share the one registry, so a single call to this function adds the whole set.
void RegisterSmashableTypes(ComponentRegistry& registry) {
    RegisterSmashable(registry);
    RegisterSoundManager(registry);
    RegisterSquashKinds(registry);
    RegisterContainerSwapKinds(registry);
    RegisterReleasedPieceKinds(registry);
    RegisterMultiHitKinds(registry);
    RegisterBurstPiece(registry);
}

}  // namespace rollover
