#pragma once
// Standard Base64 (the + and / alphabet, with = padding), used by stored forms that keep a byte block
// in a string entry.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rollover {

[[nodiscard]] std::string EncodeBase64(std::span<const uint8_t> bytes);
// Nothing when `text` is not padded Base64: a length that is not a multiple of 4, a
// character outside the alphabet (whitespace included), or padding anywhere but the end.
[[nodiscard]] std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

}  // namespace rollover
