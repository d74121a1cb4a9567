#include "tools/ToolTypes.h"

#include "tools/EmojiManager.h"
#include "tools/ShopCPIManager.h"

namespace rollover {

void RegisterToolTypes(ComponentRegistry& registry) {
    RegisterShopCPIManager(registry);
    RegisterEmojiManager(registry);
}

}  // namespace rollover
