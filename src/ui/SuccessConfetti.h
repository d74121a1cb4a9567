#pragma once
// The burst of confetti that opens with the success panel. It sits beside the panels rather than in
// the success panel, so it plays on after the panel hides, until the menu manager hides it.

#include <vector>

#include "platform/render/Camera.h"
#include "ui/MenuPanel.h"

namespace rollover {

class SuccessConfetti final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "SuccessConfetti";

    // Shows the effect, which bursts from the start. The burst is in the world, so it is moved in
    // front of the camera first (below the middle of the view, shooting up), wherever the level
    // ended; without a camera it stays where it is.
    void Burst(const Camera* camera);
    // Hiding the effect stops and clears its systems, and showing it again plays them from the
    // start; the rewind after the hiding reaches only systems that are still active.
    void Hide();

    // With reduced motion the burst is gentler: a third of the pieces, shot at 60% of the speed.
    static constexpr float kReducedShare = 1.0f / 3.0f;
    static constexpr float kReducedSpeed = 0.6f;

private:
    // Sets each system's burst counts and start speed from its content values, for reduced motion
    // or not; the content values are read the first time.
    void ApplyMotion(bool reduced);
    struct Shipped {
        std::vector<int> counts;
        float startSpeed = 0;
    };
    std::vector<Shipped> shipped_;
};

}  // namespace rollover
