#include "platform/ui/Button.h"

#include "platform/scene/Object.h"

namespace rollover {

void Button::Click() {
    InvokeBindings(onClick, name());
    const auto listeners = listeners_;
    for (const auto& l : listeners) l();
}

void Button::OnUiRelease(bool over) {
    if (over) Click();
}

}  // namespace rollover
