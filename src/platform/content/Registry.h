#pragma once
// The component registry: for each component type, its name, how to add it to an object, its editor
// fields (name -> member, typed) and its bindable operations (for buttons, drop-downs, sliders and
// animation events, with constant arguments given in the binding). Loading, instantiating and
// serialising all go through it. Types are registered once at start-up (the engine's by the first
// engine, then the game's own list); the registry is then read-only.
//
//   registry.Add<Rigidbody>("Rigidbody")
//       .Field("mass", &Rigidbody::mass)
//       .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetKinematic)
//       .Operation("WakeUp", &Rigidbody::WakeUp);

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/content/Codecs.h"
#include "platform/scene/Object.h"

namespace rollover {

struct FieldInfo {
    std::string name;
    std::string typeName;
    // Reads a value into a live component (references are queued in the context).
    std::function<bool(Component&, const json&, ReadContext&, const std::string& path)> read;
    // Checks a value's shape without a component.
    std::function<bool(const json&, ReadContext&, const std::string& path)> check;
    std::function<json(const Component&, const WriteContext&)> write;
    bool mayNameObjects = true;  // false when no value of the field's type is a path to an object
};

struct OperationInfo {
    std::string name;
    std::vector<std::string> argTypes;
    // Checks constant arguments (a JSON array) without calling.
    std::function<bool(const json& args, ReadContext&, const std::string& path)> check;
    // Calls the operation with constant arguments; false (with the reason) when they do not fit.
    std::function<bool(Component&, const json& args, std::string& error)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index type;
    const TypeInfo* base = nullptr;
    std::function<Component*(Object&)> add;  // empty for abstract types
    std::function<bool(const Component&)> isInstance;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    // Base fields first, then the type's own, in registration order.
    [[nodiscard]] std::vector<const FieldInfo*> AllFields() const;
    [[nodiscard]] const FieldInfo* FindField(std::string_view field) const;
    [[nodiscard]] const OperationInfo* FindOperation(std::string_view operation) const;
};

class ComponentRegistry;

template <class T>
class TypeBuilder {
public:
    TypeBuilder(ComponentRegistry& registry, TypeInfo& info) : registry_(registry), info_(info) {}

    // A public member field (of T or of one of its bases).
    template <class M, class B>
    TypeBuilder& Field(std::string name, M B::*member) {
        static_assert(std::is_base_of_v<B, T>, "the field must belong to the type or a base of it");
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldCodec<M>::Name();
        f.mayNameObjects = MayNameObjects<M>::value;
        f.read = [member](Component& c, const json& j, ReadContext& ctx, const std::string& path) {
            return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx, path);
        };
        f.check = [](const json& j, ReadContext& ctx, const std::string& path) {
            M scratch{};
            const bool resolve = ctx.resolve;
            ctx.resolve = false;
            const bool ok = FieldCodec<M>::Read(j, scratch, ctx, path);
            ctx.resolve = resolve;
            return ok;
        };
        f.write = [member](const Component& c, const WriteContext& w) {
            return FieldCodec<M>::Write(static_cast<const T&>(c).*member, w);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A numeric member field whose value must lie in [min, max]; a value outside is a content error
    // naming the field, so that a count read from content cannot exhaust memory or time.
    template <class M, class B>
    TypeBuilder& FieldInRange(std::string name, M B::*member, M min, M max) {
        static_assert(std::is_arithmetic_v<M>, "a range needs a numeric field");
        Field(std::move(name), member);
        FieldInfo& f = info_.fields.back();
        const auto inRange = [min, max](const json& j, M& value, ReadContext& ctx, const std::string& path) {
            if (!FieldCodec<M>::Read(j, value, ctx, path)) return false;
            if (value >= min && value <= max) return true;
            return ctx.Fail(path, "expected " + std::to_string(min) + " to " + std::to_string(max) +
                                      ", not " + std::to_string(value));
        };
        f.read = [member, inRange](Component& c, const json& j, ReadContext& ctx, const std::string& path) {
            M value{};
            if (!inRange(j, value, ctx, path)) return false;
            static_cast<T&>(c).*member = value;
            return true;
        };
        f.check = [inRange](const json& j, ReadContext& ctx, const std::string& path) {
            M scratch{};
            const bool resolve = ctx.resolve;
            ctx.resolve = false;
            const bool ok = inRange(j, scratch, ctx, path);
            ctx.resolve = resolve;
            return ok;
        };
        return *this;
    }

    // A value read through a getter and written through a setter (for fields whose change must
    // reach an engine system, such as a body's mass).
    template <class V, class G, class S>
    TypeBuilder& Property(std::string name, G getter, S setter) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldCodec<V>::Name();
        f.mayNameObjects = MayNameObjects<V>::value;
        f.read = [setter](Component& c, const json& j, ReadContext& ctx, const std::string& path) {
            V value{};
            if (!FieldCodec<V>::Read(j, value, ctx, path)) return false;
            std::invoke(setter, static_cast<T&>(c), value);
            return true;
        };
        f.check = [](const json& j, ReadContext& ctx, const std::string& path) {
            V scratch{};
            const bool resolve = ctx.resolve;
            ctx.resolve = false;
            const bool ok = FieldCodec<V>::Read(j, scratch, ctx, path);
            ctx.resolve = resolve;
            return ok;
        };
        f.write = [getter](const Component& c, const WriteContext& w) {
            return FieldCodec<V>::Write(static_cast<V>(std::invoke(getter, static_cast<const T&>(c))), w);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A bindable operation; its arguments (if any) come from the binding as constants.
    template <class R, class C, class... Args>
    TypeBuilder& Operation(std::string name, R (C::*fn)(Args...)) {
        OperationInfo op;
        op.name = std::move(name);
        (op.argTypes.push_back(FieldCodec<std::decay_t<Args>>::Name()), ...);
        op.check = [](const json& args, ReadContext& ctx, const std::string& path) {
            std::tuple<std::decay_t<Args>...> values;
            return DecodeArgs(args, values, ctx, path, std::index_sequence_for<Args...>{});
        };
        op.invoke = [fn](Component& c, const json& args, std::string& error) {
            std::tuple<std::decay_t<Args>...> values;
            ReadContext ctx;
            ctx.resolve = false;
            if (!DecodeArgs(args, values, ctx, "", std::index_sequence_for<Args...>{})) {
                error = ctx.error.ToString();
                return false;
            }
            std::apply([&](auto&... a) { (static_cast<C&>(static_cast<T&>(c)).*fn)(a...); }, values);
            return true;
        };
        info_.operations.push_back(std::move(op));
        return *this;
    }

private:
    template <class Tuple, size_t... I>
    static bool DecodeArgs(const json& args, Tuple& values, ReadContext& ctx, const std::string& path,
                           std::index_sequence<I...>) {
        constexpr size_t n = sizeof...(I);
        const json list = args.is_null() ? json::array() : args;
        if (!list.is_array() || list.size() != n) {
            return ctx.Fail(path, "expected " + std::to_string(n) + " argument(s)");
        }
        return (FieldCodec<std::tuple_element_t<I, Tuple>>::Read(list[I], std::get<I>(values), ctx,
                                                                 JoinPath(path, I)) &&
                ...);
    }

    ComponentRegistry& registry_;
    TypeInfo& info_;
};

class ComponentRegistry {
public:
    // Registers a concrete component type. Base is an already registered type whose fields and
    // operations this one inherits (Component for none).
    template <class T, class Base = Component>
    TypeBuilder<T> Add(const std::string& name) {
        TypeInfo& info = Insert(name, typeid(T), typeid(Base));
        if constexpr (!std::is_abstract_v<T>) {
            info.add = [](Object& o) -> Component* { return o.AddComponent<T>(); };
        }
        info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return TypeBuilder<T>(*this, info);
    }

    [[nodiscard]] const TypeInfo* Find(std::string_view name) const;
    [[nodiscard]] const TypeInfo* Find(std::type_index type) const;
    // The registered type of a live component (its most derived registered type).
    [[nodiscard]] const TypeInfo* TypeOf(const Component& c) const;
    [[nodiscard]] const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

    // Registers enum names used by fields of registered types.
    template <class E>
    void Enum(std::string typeName, std::vector<std::pair<std::string, E>> values, bool flags = false) {
        EnumTable t;
        t.typeName = std::move(typeName);
        t.flags = flags;
        for (auto& [n, v] : values) t.values.emplace_back(n, static_cast<long long>(v));
        RegisterEnumTable(typeid(E), std::move(t));
    }

private:
    TypeInfo& Insert(const std::string& name, std::type_index type, std::type_index base);

    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

// The process-wide registry. The first engine of the process registers the engine's own types
// (loop/EngineModules.cpp); the game adds its own types at start-up.
[[nodiscard]] ComponentRegistry& Registry();

}  // namespace rollover
