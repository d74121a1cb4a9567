#pragma once
// Registration of the wash bay's component types.

namespace rollover {

class ComponentRegistry;
void RegisterWashTypes(ComponentRegistry& registry);

}  // namespace rollover
