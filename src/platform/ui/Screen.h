#pragma once
// The window the UI lays itself out in, in screen pixels. The desktop window and the headless runner
// (--size) set it; the UI reads it from the engine's state every frame.

namespace rollover {

struct Screen {
    int width = 540;
    int height = 960;
};

}  // namespace rollover
