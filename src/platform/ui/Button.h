#pragma once
// Button: fires its bindings and listeners when released over itself after a press on itself. A
// press on the button released elsewhere fires nothing; a non-interactable button never fires.

#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiBinding.h"

namespace rollover {

class Button : public Selectable {
public:
    std::vector<UiBinding> onClick;

    // Code listeners, called after the bindings. They belong to the button and end with it.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // What a completed tap does (bindings, then listeners), also callable from code.
    void Click();

    void OnUiRelease(bool over) override;

    // Called before the bindings of every tap a player completes on any button of the current
    // engine (not for Click from code): the game's tap sound. One at a time; empty clears it.
    static void SetTapFeedback(std::function<void(const Button&)> feedback);

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace rollover
