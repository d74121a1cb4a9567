/*
 * Asks the object that owns the collider whether it carries the tag.
 */
#include "levels/ContactTags.h"

#include "platform/physics/Collider.h"
#include "platform/scene/Object.h"

namespace rollover {

bool ColliderHasTag(const Collider& other, std::string_view tag) {
    return other.object().CompareTag(tag);
}

}  // namespace rollover
