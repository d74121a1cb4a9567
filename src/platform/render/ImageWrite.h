#pragma once
// PNG writing for screenshots and generated images.

#include <cstdint>
#include <string>

namespace rollover {

// Writes width x height RGBA8 pixels, rows from the top. False with the reason on failure.
bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error);

}  // namespace rollover
