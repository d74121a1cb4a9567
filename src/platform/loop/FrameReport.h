#pragma once
// FrameReport: what --report prints about a run's frames. Each frame's time is split into its
// logic (the engine's tick), render submission (drawing calls), swap (showing the frame, where a
// software driver also finishes drawing it) and the pacer's wait; the work (all but the wait) goes
// into a histogram of 0.01 ms bins, so a run of any length keeps the same small table, and the
// slowest frames are kept with a line saying what happened in them.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace rollover {

struct FrameSplit {
    double logicMs = 0;
    double renderMs = 0;
    double swapMs = 0;
    double waitMs = 0;
    [[nodiscard]] double workMs() const { return logicMs + renderMs + swapMs; }
};

class FrameReport {
public:
    explicit FrameReport(size_t worstKept = 10) : worstKept_(worstKept) {}

    // Adds frame `frame`; `describe` is asked only when the frame is among the slowest so far.
    void Add(long long frame, const FrameSplit& split, const std::function<std::string()>& describe);
    [[nodiscard]] long long count() const { return count_; }
    // The work time below which `q` (0 to 1) of the frames fall, to the bin's width.
    [[nodiscard]] double Percentile(double q) const;
    [[nodiscard]] double maxMs() const { return max_.workMs(); }

    struct Worst {
        long long frame;
        FrameSplit split;
        std::string what;
    };
    // The slowest frames, slowest first.
    [[nodiscard]] const std::vector<Worst>& worst() const { return worst_; }

    // What the renderer drew in a frame, added up for the report's means.
    struct Drawn {
        long long drawCalls = 0, batches = 0, instances = 0, triangles = 0, culled = 0;
    };
    void AddDrawn(const Drawn& drawn);

    // Frame count, work percentiles, the split's means and the slowest frames; then peak memory.
    void Print(std::FILE* out) const;

private:
    static constexpr double kBinMs = 0.01;
    static constexpr size_t kBins = 20000;  // up to 200 ms
    std::vector<long long> bins_ = std::vector<long long>(kBins, 0);
    long long count_ = 0;
    FrameSplit sum_;
    FrameSplit max_;
    Drawn drawn_;
    long long drawnFrames_ = 0;
    size_t worstKept_;
    std::vector<Worst> worst_;
};

}  // namespace rollover
