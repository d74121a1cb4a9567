#pragma once
// Dropdown: a box showing the chosen option; a tap opens the list of options over everything else,
// a tap on an option chooses it and closes the list, a tap anywhere else closes it. Changing the
// value (a choice, or SetValue from code) fires onValueChanged (the new index is the argument of
// bindings without args) unless it is set with SetValueWithoutNotify.

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiBinding.h"

namespace rollover {

class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    std::vector<UiValueBinding> onValueChanged;
    float fontSize = 40.0f;
    Color color = Color::white;
    Color textColor = Color::FromBytes(40, 40, 60);
    // Height of one option row of the open list, in reference pixels (0: the box's own height).
    float itemHeight = 0.0f;

    [[nodiscard]] int value() const { return value_; }
    // Clamped to the options (0 when there are none); fires when the value changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    [[nodiscard]] const std::string& caption() const;

    [[nodiscard]] bool isOpen() const { return open_; }
    void Show() { open_ = interactable && !options.empty(); }
    void Hide() { open_ = false; }

    void AddListener(std::function<void(int)> listener) { listeners_.push_back(std::move(listener)); }

    void OnUiRelease(bool over) override;
    void OnDisable() override { open_ = false; }

private:
    [[nodiscard]] int Conform(int index) const;
    int value_ = 0;
    bool open_ = false;
    std::vector<std::function<void(int)>> listeners_;
};

}  // namespace rollover
