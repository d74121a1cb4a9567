#pragma once
// The burst of confetti that opens with the success panel. It sits beside the panels rather than in
// the success panel, so it plays on after the panel hides, until the menu manager hides it.

#include "ui/MenuPanel.h"

namespace rollover {

class SuccessConfetti final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "SuccessConfetti";

    // Hiding the effect stops and clears its systems, and showing it again plays them from the
    // start; the rewind after the hiding reaches only systems that are still active.
    void Hide();
};

}  // namespace rollover
