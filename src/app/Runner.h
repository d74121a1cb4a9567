#pragma once
// The rollover program: loads the content, opens the saves, runs the scene for the asked number of
// frames (headless at a fixed 1/60 s per frame), and writes the trace, dump and report.
//
// A run goes a frame at a time, so that whoever owns the loop drives it: the desktop calls Step
// until it answers false, a browser once per animation frame.
//
//   Runner runner(options);
//   if (runner.Start()) {
//       while (runner.Step()) {}
//   }
//   return runner.Finish();

#include <memory>

#include "app/Options.h"

namespace rollover::app {

class Runner {
public:
    explicit Runner(Options options);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Loads the content, opens the saves and the window or offscreen surface and loads the start
    // scene. False, with the one-line reason on stderr, when the run cannot start.
    bool Start();
    // Runs one frame. False once the run is over: its frames are done, the bot has finished, the
    // window was closed, or scripted input could not be applied (said on stderr).
    bool Step();
    // Ends the run: the screenshot, dump, saves, trace and report. Answers the exit status: 0 on a
    // normal end; non-zero when the run could not start, scripted input failed, or a file could
    // not be written. Call once, after Start (and Step) answered false.
    int Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Start, Step until the run is over, Finish; returns the exit status.
int Run(const Options& options);

}  // namespace rollover::app
