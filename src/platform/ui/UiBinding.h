#pragma once
// A bound operation of a UI element: on a tap (buttons) or a value change (sliders, drop-downs) the
// element calls `operation` of the first `component` on `target` with the constant `args`.
//
// In content: {"target": "Path/From/Root", "component": "MenuManager", "operation": "ShopButtonTapped",
//              "args": [3]}
// `target` is a path from the template's root, like every reference. The component type must be
// registered and have that bindable operation, and `args` must fit its parameters: all of this is
// checked when the template is read, so a wrong binding is an error naming the file and the field.
//
// UiValueBinding (sliders and drop-downs) also accepts a binding without "args" for an operation of
// one number (int, float or enum) parameter: the element passes its new value (an int operation gets
// the value rounded to the nearest whole number). With "args" given, the constants are passed
// instead and the value is dropped.

#include <string>

#include "platform/content/Codecs.h"
#include "platform/scene/Ref.h"

namespace rollover {

struct UiBinding {
    Ref<Object> target;
    std::string component;
    std::string operation;
    json args;  // null when the binding gave none

    // Calls the operation; false with the reason when the target, its component or the operation is
    // missing or the arguments do not fit. `value` (sliders, drop-downs) is passed when args is null
    // and the operation takes one parameter.
    bool Invoke(std::string& error, const double* value = nullptr) const;
};

struct UiValueBinding : UiBinding {};

// Invokes each binding in order and logs (as errors) the ones that fail.
void InvokeBindings(const std::vector<UiBinding>& bindings, std::string_view element);
void InvokeBindings(const std::vector<UiValueBinding>& bindings, std::string_view element, double value);

namespace detail {
bool ReadUiBinding(const json& j, UiBinding& out, bool passesValue, ReadContext& ctx,
                   const std::string& path);
json WriteUiBinding(const UiBinding& b, const WriteContext& w);
}  // namespace detail

template <>
struct FieldCodec<UiBinding> {
    static std::string Name() { return "binding"; }
    static bool Read(const json& j, UiBinding& out, ReadContext& ctx, const std::string& path) {
        return detail::ReadUiBinding(j, out, false, ctx, path);
    }
    static json Write(const UiBinding& b, const WriteContext& w) { return detail::WriteUiBinding(b, w); }
};

template <>
struct FieldCodec<UiValueBinding> {
    static std::string Name() { return "value binding"; }
    static bool Read(const json& j, UiValueBinding& out, ReadContext& ctx, const std::string& path) {
        return detail::ReadUiBinding(j, out, true, ctx, path);
    }
    static json Write(const UiValueBinding& b, const WriteContext& w) { return detail::WriteUiBinding(b, w); }
};

}  // namespace rollover
