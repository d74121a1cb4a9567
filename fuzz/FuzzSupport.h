#pragma once
// What the fuzz targets share: one headless engine for the whole run (building one per input would
// cost more than the parsing), with the game's component types registered, the shipped content as
// the template library's root, and a silent log. Every target reads its input the way the game reads
// the file it stands for, through ParseOutsideJson where the game parses JSON.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/loop/Engine.h"
#include "platform/scene/Object.h"

namespace rollover::fuzz {

// The engine, made on first use.
Engine& SharedEngine();

// The fuzzer's bytes as text.
inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The bytes as the game's JSON reader takes them; false for input it refuses.
bool ParseJson(const uint8_t* data, size_t size, nlohmann::json& out);

// Runs the shared engine for a frame with `built` live (null entries are skipped), then destroys them
// and runs another, so each input starts from an empty scene.
void PlayAFrameAndDestroy(const std::vector<Object*>& built);

}  // namespace rollover::fuzz
