/*
 * Makes Animator's states and speed settable from content and lets bound calls, such as clip
 * events, reach SetBool and Play.
 */
#include "platform/anim/AnimTypes.h"

#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"

namespace rollover {

void RegisterAnimTypes(ComponentRegistry& registry) {
    registry.Add<Animator>("Animator")
        .Field("states", &Animator::states)
        .Field("speed", &Animator::speed)
        .Operation("SetBool", &Animator::SetBool)
        .Operation("Play", &Animator::Play);
}

}  // namespace rollover
