/*
 * Picks the tint; being disabled takes precedence over being held.
 */
#include "platform/ui/Selectable.h"

namespace rollover {

Color Selectable::CurrentTint() const {
    if (!interactable) return disabledTint;
    return held_ ? pressedTint : Color::white;
}

}  // namespace rollover
