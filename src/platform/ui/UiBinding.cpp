/*
 * Turns bindings written as JSON into calls on live components, and back. ReadUiBinding looks up
 * the component type and operation in the registry and checks the arguments while a template is
 * read, but stores only names, so Invoke looks them up again at call time and reports whatever is
 * gone by then. InvokeBindings runs a list in order and goes on after a failure. A null `args`
 * links the two halves: no constants were given, so a value passed to Invoke may take their place.
 */
#include "platform/ui/UiBinding.h"

#include <cmath>

#include "platform/content/Registry.h"
#include "platform/loop/EngineShortcuts.h"

namespace rollover {

namespace {

bool TakesFloat(const OperationInfo& op) {
    return op.argTypes.size() == 1 && (op.argTypes[0] == "float" || op.argTypes[0] == "double");
}

}  // namespace

bool UiBinding::Invoke(std::string& error, const double* value) const {
    Object* o = target.get();
    if (!o) {
        error = "the bound object is gone";
        return false;
    }
    const TypeInfo* type = Registry().Find(component);
    const OperationInfo* op = type ? type->FindOperation(operation) : nullptr;
    if (!op) {
        error = "no bindable operation " + component + "." + operation;
        return false;
    }
    Component* receiver = nullptr;
    // The first component that passes isInstance receives the call, even when the object has
    // several; whether it is enabled is not tested here.
    for (Component* c : o->GetComponents<Component>()) {
        if (type->isInstance(*c)) {
            receiver = c;
            break;
        }
    }
    if (!receiver) {
        error = "'" + o->name() + "' has no " + component;
        return false;
    }
    // Works on a copy so that the binding keeps its null args for the next value. A value of 2.6
    // becomes [2.6] for a float operation and [3] for any other one-parameter operation; llround
    // takes halves away from zero, so 2.5 also gives [3].
    json callArgs = args;
    if (callArgs.is_null() && value && op->argTypes.size() == 1) {
        callArgs = TakesFloat(*op) ? json::array({*value}) : json::array({std::llround(*value)});
    }
    return op->invoke(*receiver, callArgs, error);
}

void InvokeBindings(const std::vector<UiBinding>& bindings, std::string_view element) {
    // A copy: an operation may change the element's own bindings.
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization)
    const std::vector<UiBinding> calls = bindings;
    for (const UiBinding& b : calls) {
        std::string error;
        if (!b.Invoke(error)) Log::Error(std::string(element) + ": " + error);
    }
}

void InvokeBindings(const std::vector<UiValueBinding>& bindings, std::string_view element, double value) {
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): as above.
    const std::vector<UiValueBinding> calls = bindings;
    for (const UiValueBinding& b : calls) {
        std::string error;
        if (!b.Invoke(error, &value)) Log::Error(std::string(element) + ": " + error);
    }
}

namespace detail {

// The order matters: the operation is looked up in the type found for `component`, and the
// arguments are checked against that operation. Each field is stored as soon as it is read, so
// `out` may be partly filled after a failure.
bool ReadUiBinding(const json& j, UiBinding& out, bool passesValue, ReadContext& ctx,
                   const std::string& path) {
    if (!j.is_object())
        return ctx.Fail(path, "expected a binding {\"target\", \"component\", \"operation\", \"args\"}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "target" && it.key() != "component" && it.key() != "operation" &&
            it.key() != "args") {
            return ctx.Fail(JoinPath(path, it.key()), "unknown key '" + it.key() + "' of a binding");
        }
    }
    auto target = j.find("target");
    if (target == j.end()) return ctx.Fail(JoinPath(path, "target"), "a binding needs a target");
    if (!FieldCodec<Ref<Object>>::Read(*target, out.target, ctx, JoinPath(path, "target"))) return false;

    auto component = j.find("component");
    const std::string componentPath = JoinPath(path, "component");
    if (component == j.end() || !component->is_string())
        return ctx.Fail(componentPath, "expected a component type name");
    out.component = component->get<std::string>();
    const TypeInfo* type = Registry().Find(out.component);
    if (!type) return ctx.Fail(componentPath, "unknown component '" + out.component + "'");

    auto operation = j.find("operation");
    const std::string operationPath = JoinPath(path, "operation");
    if (operation == j.end() || !operation->is_string())
        return ctx.Fail(operationPath, "expected an operation name");
    out.operation = operation->get<std::string>();
    const OperationInfo* op = type->FindOperation(out.operation);
    if (!op) return ctx.Fail(operationPath, "unknown operation '" + out.operation + "' of " + out.component);

    auto args = j.find("args");
    out.args = args == j.end() ? json(nullptr) : *args;
    if (passesValue && out.args.is_null() && op->argTypes.size() == 1) {
        // The element's value will be the argument: it must read as a number.
        ReadContext scratch;
        // The probe has its own context, so its error is dropped in favour of the clearer message
        // below.
        scratch.resolve = false;
        if (!op->check(json::array({0}), scratch, "")) {
            return ctx.Fail(operationPath, "operation '" + out.operation + "' takes a " + op->argTypes[0] +
                                               ", which a value cannot give; give \"args\"");
        }
        return true;
    }
    return op->check(out.args, ctx, JoinPath(path, "args"));
}

json WriteUiBinding(const UiBinding& b, const WriteContext& w) {
    json j{{"target", FieldCodec<Ref<Object>>::Write(b.target, w)},
           {"component", b.component},
           {"operation", b.operation}};
    // Leaving the key out reads back as null, which keeps a value binding passing its value.
    if (!b.args.is_null()) j["args"] = b.args;
    return j;
}

}  // namespace detail

}  // namespace rollover
