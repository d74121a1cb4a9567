#include "platform/loop/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace rollover {

FramePacer::FramePacer()
    : FramePacer(
          [] {
              return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                  .count();
          },
          [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }) {}

FramePacer::FramePacer(Clock now, Sleep sleep) : now_(std::move(now)), sleep_(std::move(sleep)) {}

void FramePacer::SetRate(double framesPerSecond, bool probeDisplay) {
    rate_ = framesPerSecond > 0 ? framesPerSecond : 0;
    displayPaces_ = false;
    probeLeft_ = probeDisplay && rate_ > 0 ? kProbeFrames : 0;
    probeShortest_ = 1e9;
    watched_ = 0;
    shortFrames_ = 0;
    Anchor(now_());
}

void FramePacer::Anchor(double at) {
    anchor_ = at;
    frames_ = 0;
}

double FramePacer::EndFrame() {
    if (rate_ <= 0) return 0;
    const double period = 1.0 / rate_;
    const double now = now_();
    if (displayPaces_) {
        // Frames that come much sooner than the refresh show that the display does not pace
        // them after all (a probe misled by slow first frames, or vsync turned off by the
        // desktop): a few in a second hand the pacing back to the deadlines.
        if (now - anchor_ < 0.5 * period) ++shortFrames_;
        Anchor(now);
        if (++watched_ < static_cast<int>(rate_)) return 0;
        displayPaces_ = shortFrames_ < 3;
        watched_ = 0;
        shortFrames_ = 0;
        return 0;
    }
    if (probeLeft_ > 0) {
        probeShortest_ = std::min(probeShortest_, now - anchor_);
        Anchor(now);
        // Adaptive vsync shows a late frame at once, so the next may come a little early: three
        // quarters of a period is the line.
        if (--probeLeft_ == 0) displayPaces_ = probeShortest_ >= 0.75 * period;
        return 0;
    }
    ++frames_;
    // Computed from the anchor each time, so no rounding adds up over a long run.
    const double deadline = anchor_ + static_cast<double>(frames_) * period;
    if (now >= deadline + period) {
        Anchor(now);
        return 0;
    }
    if (now >= deadline) return 0;
    sleep_(deadline - now);
    return deadline - now;
}

}  // namespace rollover
