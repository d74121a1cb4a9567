#pragma once
// Where the checkout and the game program of this build are. They are compiled into one generated
// source file of the build, so every other test file compiles the same from any clone of the
// repository (and a clone in another folder reuses the compiler cache).

#include <string>

namespace rollover::testing {

// The checkout's root folder (holding content/ and scripts/).
[[nodiscard]] std::string SourceDir();
// The game program built beside the tests.
[[nodiscard]] std::string GameBinary();

}  // namespace rollover::testing
