/*
 * Registers the three tool components with the registry it is given, so a caller needs just one
 * call.
 */
#include "tools/ToolTypes.h"

#include "tools/EmojiManager.h"
#include "tools/MaterialDemo.h"
#include "tools/ShopCPIManager.h"

namespace rollover {

void RegisterToolTypes(ComponentRegistry& registry) {
    RegisterShopCPIManager(registry);
    RegisterEmojiManager(registry);
    RegisterMaterialDemo(registry);
}

}  // namespace rollover
