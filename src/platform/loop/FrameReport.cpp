/*
 * Gathers per-frame timings into running sums, a histogram and a short sorted list of the slowest
 * frames, then prints them. Add feeds all three, and Percentile reads only the histogram and the
 * maximum, so no list of all frames is kept. Draw counts arrive separately through AddDrawn and
 * have their own frame count, so their means don't depend on how many frames were timed.
 */
#include "platform/loop/FrameReport.h"

#include <sys/resource.h>

#include <algorithm>

namespace rollover {

void FrameReport::Add(long long frame, const FrameSplit& split,
                      const std::function<std::string()>& describe) {
    const double work = split.workMs();
    // Truncated to an index below: 2.505 ms gives 250.5, so bin 250. Work of 200 ms or more lands
    // in the last bin, which keeps the index inside the table.
    const double bin = std::clamp(work / kBinMs, 0.0, static_cast<double>(kBins - 1));
    ++bins_[static_cast<size_t>(bin)];
    ++count_;
    sum_.logicMs += split.logicMs;
    sum_.renderMs += split.renderMs;
    sum_.swapMs += split.swapMs;
    sum_.waitMs += split.waitMs;
    if (work > max_.workMs()) max_ = split;
    if (worstKept_ == 0) return;
    // A full list turns away a frame that only ties its last entry, so the earlier one stays and
    // describe isn't called.
    if (worst_.size() == worstKept_ && work <= worst_.back().split.workMs()) return;
    Worst entry{frame, split, describe ? describe() : std::string()};
    // The list runs slowest first, hence the reversed comparison; equal times go after those
    // already there.
    auto at = std::upper_bound(worst_.begin(), worst_.end(), work,
                               [](double w, const Worst& e) { return w > e.split.workMs(); });
    worst_.insert(at, std::move(entry));
    if (worst_.size() > worstKept_) worst_.pop_back();
}

void FrameReport::AddDrawn(const Drawn& drawn) {
    drawn_.drawCalls += drawn.drawCalls;
    drawn_.batches += drawn.batches;
    drawn_.instances += drawn.instances;
    drawn_.triangles += drawn.triangles;
    drawn_.culled += drawn.culled;
    ++drawnFrames_;
}

double FrameReport::Percentile(double q) const {
    if (count_ == 0) return 0;
    // Zero-based rank in order of work: with 10 frames, q = 0.5 gives rank 5, the sixth fastest.
    // The cap keeps q = 1 on the last frame.
    const long long rank = std::min(count_ - 1, static_cast<long long>(q * static_cast<double>(count_)));
    long long seen = 0;
    for (size_t i = 0; i < kBins; ++i) {
        seen += bins_[i];
        // Reports the bin's middle, but never more than the longest frame seen.
        if (seen > rank) return std::min((static_cast<double>(i) + 0.5) * kBinMs, max_.workMs());
    }
    return max_.workMs();
}

void FrameReport::Print(std::FILE* out) const {
    // Dividing by 1 when no frame was added prints zeros instead of NaN.
    const double n = count_ == 0 ? 1.0 : static_cast<double>(count_);
    std::fprintf(out, "frames: %lld\n", count_);
    std::fprintf(out, "frame ms: mean %.3f, p50 %.3f, p95 %.3f, max %.3f\n", sum_.workMs() / n,
                 Percentile(0.5), Percentile(0.95), max_.workMs());
    std::fprintf(out,
                 "frame split ms (mean): logic %.3f, render submission %.3f, swap %.3f, pacing wait %.3f\n",
                 sum_.logicMs / n, sum_.renderMs / n, sum_.swapMs / n, sum_.waitMs / n);
    if (drawnFrames_ > 0) {
        const auto mean = [&](long long total) { return static_cast<double>(total) / drawnFrames_; };
        std::fprintf(
            out,
            "drawn frames: %lld; per frame (mean): %.0f draw calls, %.0f instanced batches, %.0f renderers, "
            "%.0f triangles, %.0f culled\n",
            drawnFrames_, mean(drawn_.drawCalls), mean(drawn_.batches), mean(drawn_.instances),
            mean(drawn_.triangles), mean(drawn_.culled));
    }
    for (const Worst& w : worst_) {
        std::fprintf(out, "slow frame %lld: %.2f ms (logic %.2f, render %.2f, swap %.2f)%s%s\n", w.frame,
                     w.split.workMs(), w.split.logicMs, w.split.renderMs, w.split.swapMs,
                     w.what.empty() ? "" : ": ", w.what.c_str());
    }
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, hence the single division by 1024.
    std::fprintf(out, "peak memory: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
}

}  // namespace rollover
