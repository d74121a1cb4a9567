/*
 * Passes one registry to the item, wheel and unlock manager registrations, keeping no state
 * itself.
 */
#include "economy/EconomyTypes.h"

#include "economy/Item.h"
#include "economy/UnlockManager.h"
#include "economy/Wheel.h"

namespace rollover {

void RegisterEconomyTypes(ComponentRegistry& registry) {
    RegisterItem(registry);
    RegisterWheel(registry);
    RegisterUnlockManager(registry);
}

}  // namespace rollover
