/*
 * Runs a completed tap in order: the engine-wide feedback, then the button's bindings, then its
 * code listeners.
 */
#include "platform/ui/Button.h"

#include "platform/loop/Engine.h"
#include "platform/scene/Object.h"

namespace rollover {

namespace {
struct TapFeedback {
    std::function<void(const Button&)> feedback;
};
}  // namespace

void Button::SetTapFeedback(std::function<void(const Button&)> feedback) {
    Engine::Current().State<TapFeedback>().feedback = std::move(feedback);
}

void Button::Click() {
    InvokeBindings(onClick, name());
    // Copied after the bindings ran, so their changes count; a listener that adds or clears
    // listeners affects the next click.
    const auto listeners = listeners_;
    for (const auto& l : listeners) l();
}

void Button::OnUiRelease(bool over) {
    if (!over) return;
    // A copy: the feedback may replace itself.
    if (const auto feedback = Engine::Current().State<TapFeedback>().feedback) feedback(*this);
    Click();
}

}  // namespace rollover
