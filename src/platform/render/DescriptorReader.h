#pragma once
// Reading the render descriptors (meshes, materials, textures, particle systems) from JSON. A
// fault throws DescriptorError carrying the JSON pointer of the bad field; the parsers catch it
// and report "<file>: <pointer>: <what is wrong>", e.g.
// "content/Meshes/Apple.json: /parts/0/radius: must be > 0". Unknown fields are faults too.

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace rollover {

class DescriptorError : public std::runtime_error {
public:
    DescriptorError(std::string pointer, const std::string& message)
        : std::runtime_error(message), pointer_(std::move(pointer)) {}
    [[nodiscard]] const std::string& pointer() const { return pointer_; }
    // "<file>: <pointer>: <message>" (the root is shown as "/").
    [[nodiscard]] std::string Describe(std::string_view file) const;

private:
    std::string pointer_;
};

// The fields of one JSON object. Every getter marks its key as known; Finish() then rejects the
// keys nobody asked for. Getters with a default accept a missing key.
class DescriptorObject {
public:
    // Throws unless `value` is an object.
    DescriptorObject(const nlohmann::json& value, std::string pointer);

    [[nodiscard]] const std::string& pointer() const { return pointer_; }
    [[nodiscard]] std::string PointerOf(std::string_view key) const;
    [[nodiscard]] bool Has(std::string_view key) const;
    // The raw value, or nullptr when missing; marks the key as known.
    [[nodiscard]] const nlohmann::json* Raw(std::string_view key);

    [[nodiscard]] float Float(std::string_view key, float fallback);
    [[nodiscard]] float Positive(std::string_view key, float fallback);     // > 0
    [[nodiscard]] float NonNegative(std::string_view key, float fallback);  // >= 0
    [[nodiscard]] float InRange(std::string_view key, float fallback, float lo, float hi);
    [[nodiscard]] int Int(std::string_view key, int fallback, int lo, int hi);
    [[nodiscard]] bool Bool(std::string_view key, bool fallback);
    [[nodiscard]] std::string String(std::string_view key, std::string fallback);
    [[nodiscard]] std::string RequiredString(std::string_view key);
    [[nodiscard]] Vector2 Vec2(std::string_view key, Vector2 fallback);
    [[nodiscard]] Vector3 Vec3(std::string_view key, Vector3 fallback);
    // [r, g, b] or [r, g, b, a], each 0 to 1.
    [[nodiscard]] Color Colour(std::string_view key, Color fallback);
    // An array (missing: empty); each element with its pointer.
    struct Element {
        const nlohmann::json& value;
        std::string pointer;
    };
    [[nodiscard]] std::vector<Element> Array(std::string_view key);

    // Throws for the first key that no getter asked for.
    void Finish() const;
    [[noreturn]] void Fail(std::string_view key, const std::string& message) const;

private:
    const nlohmann::json& value_;
    std::string pointer_;
    std::vector<std::string> known_;
};

// Reads a standalone value at `pointer` (used for array elements).
[[nodiscard]] float ReadFloat(const nlohmann::json& value, const std::string& pointer);
[[nodiscard]] Color ReadColour(const nlohmann::json& value, const std::string& pointer);

}  // namespace rollover
