#include "platform/loop/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace rollover {
namespace {

// A simulated clock: frames spend `work` seconds, and every sleep oversleeps by `oversleep` plus
// up to `jitter` (as a desktop's timer does).
struct SimulatedLoop {
    double now = 0;
    double oversleep = 0;
    double jitter = 0;
    std::mt19937 random{7};
    FramePacer pacer{[this] { return now; },
                     [this](double s) {
                         now += s + oversleep + std::uniform_real_distribution<double>(0, jitter)(random);
                     }};

    // Runs `frames` frames whose work takes between `minWork` and `maxWork` seconds and returns the
    // average frames per second over them.
    double Run(int frames, double minWork, double maxWork) {
        const double start = now;
        std::uniform_real_distribution<double> work(minWork, maxWork);
        for (int i = 0; i < frames; ++i) {
            now += work(random);
            pacer.EndFrame();
        }
        return frames / (now - start);
    }
};

TEST(FramePacer, HoldsTheAverageRateWithoutDrift) {
    struct Case {
        const char* name;
        double rate, minWork, maxWork, oversleep, jitter;
    };
    const Case cases[] = {
        {"exact sleeps", 60, 0.002, 0.010, 0, 0},
        {"a timer that always sleeps 1 ms too long", 60, 0.002, 0.010, 0.001, 0},
        {"a jittery timer", 60, 0.001, 0.014, 0.0002, 0.003},
        {"frames that nearly fill the period", 60, 0.015, 0.0166, 0.0005, 0.001},
        {"a higher rate", 144, 0.001, 0.005, 0.0003, 0.001},
        {"a lower rate", 30, 0.005, 0.030, 0.001, 0.002},
    };
    for (const Case& c : cases) {
        SimulatedLoop loop;
        loop.oversleep = c.oversleep;
        loop.jitter = c.jitter;
        loop.pacer.SetRate(c.rate);
        // Ten simulated minutes: a drift of one frame in a thousand would show.
        const int frames = static_cast<int>(c.rate * 600);
        EXPECT_NEAR(loop.Run(frames, c.minWork, c.maxWork), c.rate, c.rate * 1e-4) << c.name;
    }
}

TEST(FramePacer, AStallMovesTheAnchorInsteadOfBurstingToCatchUp) {
    SimulatedLoop loop;
    loop.pacer.SetRate(60);
    loop.Run(60, 0.002, 0.004);
    loop.now += 0.200;  // a frame of 200 ms
    loop.pacer.EndFrame();
    // The frames after it are paced again at once: none ends less than 1/60 s after the one before.
    double previous = loop.now;
    for (int i = 0; i < 30; ++i) {
        loop.now += 0.002;
        loop.pacer.EndFrame();
        EXPECT_GE(loop.now - previous, 1.0 / 60 - 1e-9) << "frame " << i;
        previous = loop.now;
    }
    EXPECT_NEAR(loop.Run(3600, 0.002, 0.010), 60, 60 * 1e-4);
}

TEST(FramePacer, UnlimitedFramesNeverSleep) {
    SimulatedLoop loop;
    loop.pacer.SetRate(0);
    EXPECT_NEAR(loop.Run(1000, 0.001, 0.001), 1000, 1e-6);
}

TEST(FramePacer, TheProbeTellsWhetherTheDisplayPacesTheFrames) {
    // Swaps that wait for a 60 Hz display: each frame ends on the next refresh.
    SimulatedLoop vsync;
    vsync.pacer.SetRate(60, /*probeDisplay=*/true);
    for (int i = 0; i < 600; ++i) {
        vsync.now = (std::floor(vsync.now * 60 + 1e-9) + 1) / 60 + 0.003 * (i % 2);
        EXPECT_EQ(vsync.pacer.EndFrame(), 0) << "frame " << i;
    }
    EXPECT_TRUE(vsync.pacer.displayPaces());
    // Then the swaps stop waiting: within two seconds the pacer holds the rate itself again.
    vsync.Run(120, 0.003, 0.003);
    EXPECT_FALSE(vsync.pacer.displayPaces());
    EXPECT_NEAR(vsync.Run(3600, 0.002, 0.010), 60, 60 * 1e-4);
    // Swaps that return at once: after the probe the pacer holds the rate itself, even when the
    // probe's frames were all slow.
    SimulatedLoop free;
    free.pacer.SetRate(60, /*probeDisplay=*/true);
    free.Run(FramePacer::kProbeFrames, 0.020, 0.100);
    EXPECT_FALSE(free.pacer.probing());
    free.Run(120, 0.002, 0.004);
    EXPECT_FALSE(free.pacer.displayPaces());
    EXPECT_NEAR(free.Run(3600, 0.002, 0.010), 60, 60 * 1e-4);
}

}  // namespace
}  // namespace rollover
