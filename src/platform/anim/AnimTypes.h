#pragma once
// Registers the animation module's component types (Animator) and field types with the registry.

namespace rollover {

class ComponentRegistry;

void RegisterAnimTypes(ComponentRegistry& registry);

}  // namespace rollover
