#pragma once
// FramePacer: holds a window's frames to a rate by sleeping until each frame's deadline, the
// anchor plus a whole number of frame periods, so that oversleeping one frame shortens the next
// and the average rate stays exact. A frame that ends more than a period late moves the anchor to
// now instead of starting a burst of unpaced catch-up frames.
//
// With vsync asked for, the first frames are a probe: they run unpaced and, when none came sooner
// than most of a refresh period, the display is taken to pace (the swap waits for it) and the pacer
// never sleeps, as long as the frames keep to the refresh; otherwise it paces to the rate itself.
//
// The clock and the sleep are passed in, so tests run it on a simulated clock.

#include <functional>

namespace rollover {

class FramePacer {
public:
    using Clock = std::function<double()>;      // seconds, monotonic
    using Sleep = std::function<void(double)>;  // sleeps about this many seconds

    // The steady clock and the thread's sleep.
    FramePacer();
    FramePacer(Clock now, Sleep sleep);

    // Frames per second to hold to; 0 or less runs unpaced. Moves the anchor to now. With
    // `probeDisplay`, the next frames find out first whether the display's vsync paces them.
    void SetRate(double framesPerSecond, bool probeDisplay = false);
    [[nodiscard]] double rate() const { return rate_; }
    [[nodiscard]] bool probing() const { return probeLeft_ > 0; }
    // The probe found that the display paces the frames.
    [[nodiscard]] bool displayPaces() const { return displayPaces_; }
    static constexpr int kProbeFrames = 8;

    // Ends a frame (after its swap): sleeps until the next deadline. Returns the seconds slept.
    double EndFrame();

private:
    void Anchor(double at);

    Clock now_;
    Sleep sleep_;
    double rate_ = 0;
    double anchor_ = 0;
    long long frames_ = 0;  // frames since the anchor
    int probeLeft_ = 0;
    double probeShortest_ = 0;  // the shortest frame interval seen by the probe
    bool displayPaces_ = false;
    int watched_ = 0;      // display-paced frames in the current second
    int shortFrames_ = 0;  // of which came in less than half a period
};

}  // namespace rollover
