#pragma once
// The rollover program: loads the content, opens the saves, runs the scene for the asked number of
// frames (headless at a fixed 1/60 s per frame), and writes the trace, dump and report.

#include "app/Options.h"

namespace rollover::app {

// Returns the process exit status: 0 on a normal end; non-zero with a one-line reason on stderr
// when content or options are bad.
int Run(const Options& options);

}  // namespace rollover::app
