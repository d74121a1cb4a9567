/*
 * Converts between bytes and text by regrouping bits: three bytes make four 6-bit characters, and
 * decoding reverses this. Both directions derive from kAlphabet, the decoder through a table built
 * from it at compile time.
 */
#include "platform/store/Base64.h"

#include <array>

namespace rollover {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kNotBase64 = -1;

constexpr std::array<int, 256> MakeDecodeTable() {
    std::array<int, 256> table{};
    // Zero is the valid value of 'A', so unused slots need a marker of their own.
    table.fill(kNotBase64);
    for (size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int>(i);
    return table;
}
constexpr std::array<int, 256> kDecodeTable = MakeDecodeTable();

}  // namespace

std::string EncodeBase64(std::span<const uint8_t> bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += kAlphabet[group & 63];
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits. The single byte 77 gives the values 19 and 16, written
        // "TQ==".
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (rest == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    // At most two '=' are stripped, so "A===" still has one in its data and is rejected below.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    const std::string_view data = text.substr(0, text.size() - padding);

    std::vector<uint8_t> bytes;
    bytes.reserve(data.size() * 3 / 4);
    uint32_t bits = 0;
    int bitCount = 0;
    for (const char c : data) {
        const int value = kDecodeTable[static_cast<uint8_t>(c)];
        if (value == kNotBase64) return std::nullopt;  // '=' inside the text lands here too
        bits = (bits << 6) | static_cast<uint32_t>(value);
        bitCount += 6;
        // A byte is taken as soon as 8 bits are waiting. For "TQ==", 12 bits have arrived after
        // 'Q'; the top 8 give 77 and 4 remain.
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<uint8_t>(bits >> bitCount));
            bits &= (1u << bitCount) - 1;
        }
    }
    return bytes;
}

}  // namespace rollover
