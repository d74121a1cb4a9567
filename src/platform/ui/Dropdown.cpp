/*
 * Holds the chosen index and the open state of an option list. Both setters clamp through Conform;
 * SetValue also notifies, bindings before listeners.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/scene/Object.h"

namespace rollover {

int Dropdown::Conform(int index) const {
    if (options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value_ = Conform(index);
}

void Dropdown::SetValue(int index) {
    const int next = Conform(index);
    // Compared after clamping: with three options and value 2, SetValue(9) fires nothing.
    if (next == value_) return;
    value_ = next;
    InvokeBindings(onValueChanged, name(), value_);
    const auto listeners = listeners_;
    for (const auto& l : listeners) l(value_);
}

const std::string& Dropdown::caption() const {
    // The options can shrink after a choice; the static string gives the returned reference
    // something lasting.
    static const std::string none;
    return value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[static_cast<size_t>(value_)]
                                                                    : none;
}

void Dropdown::OnUiRelease(bool over) {
    if (!over) return;
    if (open_) {
        Hide();
    } else {
        Show();
    }
}

}  // namespace rollover
