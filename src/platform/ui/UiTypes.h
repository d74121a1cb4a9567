#pragma once
// Registers the UI component types, their editor fields and enums with the component registry.

namespace rollover {

class ComponentRegistry;

void RegisterUiTypes(ComponentRegistry& registry);

}  // namespace rollover
