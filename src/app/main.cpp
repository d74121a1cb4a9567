// Placeholder entry point until the runner lands: runs an empty engine for a few frames.
#include "platform/loop/Engine.h"

int main() {
    rollover::Engine engine;
    for (int i = 0; i < 3; ++i) engine.Tick(1.0 / 60.0);
    return 0;
}
