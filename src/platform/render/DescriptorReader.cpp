/*
 * Turns JSON fields into checked values, throwing a DescriptorError with the field's JSON pointer
 * at the first fault. The getters of DescriptorObject go through Raw(), which notes the key in
 * known_, so Finish() can compare that list with the keys really present and has to be called
 * after the last getter. Number conversion is shared through AsFloat(), which also serves the free
 * functions used for array elements. The reader refers to the JSON without copying it, so the
 * document must outlive it.
 */
#include "platform/render/DescriptorReader.h"

#include <algorithm>
#include <cmath>

namespace rollover {

namespace {

// JSON pointer escaping of one reference token.
std::string EscapeToken(std::string_view key) {
    // Works one character at a time so that an inserted ~ is not escaped again: a/b~c becomes
    // a~1b~0c.
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string Number(float v) {
    return math::FormatFloat(v);
}

float AsFloat(const nlohmann::json& v, const std::string& pointer) {
    if (!v.is_number()) throw DescriptorError(pointer, "expected a number");
    const double d = v.get<double>();
    if (!std::isfinite(d)) throw DescriptorError(pointer, "expected a finite number");
    return static_cast<float>(d);
}

}  // namespace

std::string DescriptorError::Describe(std::string_view file) const {
    return std::string(file) + ": " + (pointer_.empty() ? std::string("/") : pointer_) + ": " + what();
}

DescriptorObject::DescriptorObject(const nlohmann::json& value, std::string pointer)
    : value_(value), pointer_(std::move(pointer)) {
    if (!value_.is_object()) throw DescriptorError(pointer_, "expected an object");
}

std::string DescriptorObject::PointerOf(std::string_view key) const {
    return pointer_ + "/" + EscapeToken(key);
}

bool DescriptorObject::Has(std::string_view key) const {
    return value_.contains(key);
}

// The key is recorded even when it is absent; a repeated read adds a duplicate, which the search
// in Finish() tolerates.
const nlohmann::json* DescriptorObject::Raw(std::string_view key) {
    known_.emplace_back(key);
    auto it = value_.find(key);
    return it == value_.end() ? nullptr : &*it;
}

float DescriptorObject::Float(std::string_view key, float fallback) {
    const nlohmann::json* v = Raw(key);
    return v ? AsFloat(*v, PointerOf(key)) : fallback;
}

// The fallback is tested as well, so a caller must pass a positive one. The negated comparison
// also refuses NaN.
float DescriptorObject::Positive(std::string_view key, float fallback) {
    const float f = Float(key, fallback);
    if (!(f > 0)) Fail(key, "must be > 0");
    return f;
}

float DescriptorObject::NonNegative(std::string_view key, float fallback) {
    const float f = Float(key, fallback);
    if (!(f >= 0)) Fail(key, "must be >= 0");
    return f;
}

// Both bounds are allowed, and the fallback has to lie between them too.
float DescriptorObject::InRange(std::string_view key, float fallback, float lo, float hi) {
    const float f = Float(key, fallback);
    if (!(f >= lo && f <= hi)) Fail(key, "must be between " + Number(lo) + " and " + Number(hi));
    return f;
}

// The fallback is returned without a range check. A value from the JSON is compared as long long,
// before narrowing to int, so 5000000000 is reported and not wrapped.
int DescriptorObject::Int(std::string_view key, int fallback, int lo, int hi) {
    const nlohmann::json* v = Raw(key);
    if (!v) return fallback;
    // Tests the stored JSON type, not the value: 3.0 parses as floating point and is refused,
    // while 3 passes.
    if (!v->is_number_integer()) Fail(key, "expected a whole number");
    const long long i = v->get<long long>();
    if (i < lo || i > hi) Fail(key, "must be between " + std::to_string(lo) + " and " + std::to_string(hi));
    return static_cast<int>(i);
}

bool DescriptorObject::Bool(std::string_view key, bool fallback) {
    const nlohmann::json* v = Raw(key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(key, "expected true or false");
    return v->get<bool>();
}

std::string DescriptorObject::String(std::string_view key, std::string fallback) {
    const nlohmann::json* v = Raw(key);
    if (!v) return fallback;
    if (!v->is_string()) Fail(key, "expected a string");
    return v->get<std::string>();
}

// Only absence is refused here: an empty string is returned as it stands.
std::string DescriptorObject::RequiredString(std::string_view key) {
    if (!Has(key)) {
        (void)Raw(key);
        Fail(key, "is required");
    }
    return String(key, {});
}

Vector2 DescriptorObject::Vec2(std::string_view key, Vector2 fallback) {
    const nlohmann::json* v = Raw(key);
    if (!v) return fallback;
    // A wrong length is reported at the field itself, a bad element at its own pointer, such as
    // /offset/1.
    if (!v->is_array() || v->size() != 2) Fail(key, "expected an array of 2 numbers");
    return {AsFloat((*v)[0], PointerOf(key) + "/0"), AsFloat((*v)[1], PointerOf(key) + "/1")};
}

Vector3 DescriptorObject::Vec3(std::string_view key, Vector3 fallback) {
    const nlohmann::json* v = Raw(key);
    if (!v) return fallback;
    if (!v->is_array() || v->size() != 3) Fail(key, "expected an array of 3 numbers");
    Vector3 out;
    for (int i = 0; i < 3; ++i)
        out[i] = AsFloat((*v)[static_cast<size_t>(i)], PointerOf(key) + "/" + std::to_string(i));
    return out;
}

Color DescriptorObject::Colour(std::string_view key, Color fallback) {
    const nlohmann::json* v = Raw(key);
    return v ? ReadColour(*v, PointerOf(key)) : fallback;
}

// Elements refer into the JSON, so they stay valid only as long as the document does. The second
// element of colors gets a pointer ending in /colors/1.
std::vector<DescriptorObject::Element> DescriptorObject::Array(std::string_view key) {
    std::vector<Element> out;
    const nlohmann::json* v = Raw(key);
    if (!v) return out;
    if (!v->is_array()) Fail(key, "expected an array");
    for (size_t i = 0; i < v->size(); ++i) out.push_back({(*v)[i], PointerOf(key) + "/" + std::to_string(i)});
    return out;
}

void DescriptorObject::Finish() const {
    for (auto it = value_.begin(); it != value_.end(); ++it) {
        if (std::find(known_.begin(), known_.end(), it.key()) == known_.end()) {
            throw DescriptorError(PointerOf(it.key()), "unknown field");
        }
    }
}

void DescriptorObject::Fail(std::string_view key, const std::string& message) const {
    throw DescriptorError(PointerOf(key), message);
}

float ReadFloat(const nlohmann::json& value, const std::string& pointer) {
    return AsFloat(value, pointer);
}

Color ReadColour(const nlohmann::json& value, const std::string& pointer) {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        throw DescriptorError(pointer, "expected a colour: an array of 3 or 4 numbers from 0 to 1");
    }
    // Alpha starts at 1, so [1, 0, 0] reads as opaque red.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < value.size(); ++i) {
        c[i] = AsFloat(value[i], pointer + "/" + std::to_string(i));
        if (c[i] < 0 || c[i] > 1)
            throw DescriptorError(pointer + "/" + std::to_string(i), "must be between 0 and 1");
    }
    return Color(c[0], c[1], c[2], c[3]);
}

}  // namespace rollover
