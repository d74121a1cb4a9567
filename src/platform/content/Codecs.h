#pragma once
// How editor field values are read from and written to JSON. A field of C++ type T is read by
// FieldCodec<T>::Read and written by FieldCodec<T>::Write. Supported: bool, int, float, double,
// std::string, Vector2/3/4, Quaternion (Euler degrees [x, y, z]), Color ([r, g, b(, a)] from 0 to 1
// or "#rrggbb(aa)"), registered enums (by name; integers also accepted), Ref<T> to objects and
// components (paths relative to the template's root), template references, and std::vector of any
// of these. Asset kinds of other modules (materials, sprites, clips) add their own specialisations.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/ContentError.h"
#include "platform/math/Math.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace rollover {

class Object;
class Component;
class Template;

using json = nlohmann::json;

// --- enum names ---
struct EnumTable {
    std::string typeName;
    std::vector<std::pair<std::string, long long>> values;
    bool flags = false;  // a bit set: an array of names reads as their union
};
// Registers the names of an enum type (once per type, at start-up).
void RegisterEnumTable(std::type_index type, EnumTable table);
[[nodiscard]] const EnumTable* FindEnumTable(std::type_index type);

// Where reference fields are resolved and what an external reference means.
class ReadContext {
public:
    std::string file;
    // When false, only the shape of values is checked (no references are recorded).
    bool resolve = true;
    // While checking: record reference paths (without resolving) so they can be validated.
    bool collectPaths = false;

    // A reference field waiting for the tree to exist: the setter receives the resolved object (or
    // nullptr).
    struct PendingRef {
        std::string path;
        std::string jsonPath;
        std::function<bool(Object* target, std::string& error)> assign;
    };
    std::vector<PendingRef> pendingRefs;
    // Live objects that references outside a copied tree point at ({"external": n}).
    std::vector<Ref<Object>> externals;

    ContentError error;
    bool failed = false;
    bool Fail(const std::string& jsonPath, std::string message) {
        if (!failed) {
            failed = true;
            error = {file, jsonPath, std::move(message)};
        }
        return false;
    }
};

class WriteContext {
public:
    // The root of the tree being written; references below it are written as relative paths.
    const Object* root = nullptr;
    // Several roots (a scene): paths start with a root's name.
    std::vector<const Object*> roots;
    // Copy mode: references outside the tree are written as {"external": n} into this table. Dump
    // mode (false): as {"external": "<scene>/<path>"} for reading by people.
    bool copyMode = true;
    std::vector<Ref<Object>>* externals = nullptr;

    [[nodiscard]] json WriteReference(const Object* target) const;
};

template <class T, class Enable = void>
struct FieldCodec;

// Whether a value of the type can name objects by path, which a parsed template must then find.
// Types not declared here may, so templates look for paths in them.
template <class T, class Enable = void>
struct MayNameObjects : std::true_type {};
template <class T>
struct MayNameObjects<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>> : std::false_type {};
template <class T>
struct MayNameObjects<std::vector<T>> : MayNameObjects<T> {};

// Reads a reference: null, a path string (relative to the root) or {"external": n}.
bool ReadReference(const json& j, ReadContext& ctx, const std::string& path,
                   std::function<bool(Object*, std::string&)> assign);

template <>
struct FieldCodec<bool> {
    static std::string Name() { return "bool"; }
    static bool Read(const json& j, bool& out, ReadContext& ctx, const std::string& path) {
        if (!j.is_boolean()) return ctx.Fail(path, "expected true or false");
        out = j.get<bool>();
        return true;
    }
    static json Write(const bool& v, const WriteContext&) { return v; }
};

template <>
struct FieldCodec<int> {
    static std::string Name() { return "int"; }
    static bool Read(const json& j, int& out, ReadContext& ctx, const std::string& path) {
        if (!j.is_number_integer()) return ctx.Fail(path, "expected an integer");
        const long long v = j.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) return ctx.Fail(path, "integer out of range");
        out = static_cast<int>(v);
        return true;
    }
    static json Write(const int& v, const WriteContext&) { return v; }
};

// Floats are written in their shortest exact form ("0.1", not 0.10000000149011612).
[[nodiscard]] json FloatToJson(float v);

template <>
struct FieldCodec<float> {
    static std::string Name() { return "float"; }
    static bool Read(const json& j, float& out, ReadContext& ctx, const std::string& path) {
        if (!j.is_number()) return ctx.Fail(path, "expected a number");
        out = j.get<float>();
        return true;
    }
    static json Write(const float& v, const WriteContext&) { return FloatToJson(v); }
};

template <>
struct FieldCodec<double> {
    static std::string Name() { return "double"; }
    static bool Read(const json& j, double& out, ReadContext& ctx, const std::string& path) {
        if (!j.is_number()) return ctx.Fail(path, "expected a number");
        out = j.get<double>();
        return true;
    }
    static json Write(const double& v, const WriteContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static std::string Name() { return "string"; }
    static bool Read(const json& j, std::string& out, ReadContext& ctx, const std::string& path) {
        if (!j.is_string()) return ctx.Fail(path, "expected a string");
        out = j.get<std::string>();
        return true;
    }
    static json Write(const std::string& v, const WriteContext&) { return v; }
};

bool ReadFloats(const json& j, float* out, size_t minCount, size_t maxCount, ReadContext& ctx,
                const std::string& path);

template <>
struct FieldCodec<Vector2> {
    static std::string Name() { return "Vector2"; }
    static bool Read(const json& j, Vector2& out, ReadContext& ctx, const std::string& path) {
        return ReadFloats(j, &out.x, 2, 2, ctx, path);
    }
    static json Write(const Vector2& v, const WriteContext&) { return {FloatToJson(v.x), FloatToJson(v.y)}; }
};

template <>
struct FieldCodec<Vector3> {
    static std::string Name() { return "Vector3"; }
    static bool Read(const json& j, Vector3& out, ReadContext& ctx, const std::string& path) {
        return ReadFloats(j, &out.x, 3, 3, ctx, path);
    }
    static json Write(const Vector3& v, const WriteContext&) {
        return {FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z)};
    }
};

template <>
struct FieldCodec<Vector4> {
    static std::string Name() { return "Vector4"; }
    static bool Read(const json& j, Vector4& out, ReadContext& ctx, const std::string& path) {
        return ReadFloats(j, &out.x, 4, 4, ctx, path);
    }
    static json Write(const Vector4& v, const WriteContext&) {
        return {FloatToJson(v.x), FloatToJson(v.y), FloatToJson(v.z), FloatToJson(v.w)};
    }
};

template <>
struct FieldCodec<Quaternion> {
    static std::string Name() { return "rotation"; }
    static bool Read(const json& j, Quaternion& out, ReadContext& ctx, const std::string& path) {
        Vector3 e;
        if (!ReadFloats(j, &e.x, 3, 3, ctx, path)) return false;
        out = math::Euler(e);
        return true;
    }
    static json Write(const Quaternion& q, const WriteContext& w) {
        return FieldCodec<Vector3>::Write(math::ToEuler(q), w);
    }
};

template <>
struct FieldCodec<Color> {
    static std::string Name() { return "Color"; }
    static bool Read(const json& j, Color& out, ReadContext& ctx, const std::string& path);
    static json Write(const Color& c, const WriteContext&) {
        return {FloatToJson(c.r), FloatToJson(c.g), FloatToJson(c.b), FloatToJson(c.a)};
    }
};

template <>
struct MayNameObjects<std::string> : std::false_type {};
template <>
struct MayNameObjects<Vector2> : std::false_type {};
template <>
struct MayNameObjects<Vector3> : std::false_type {};
template <>
struct MayNameObjects<Vector4> : std::false_type {};
template <>
struct MayNameObjects<Quaternion> : std::false_type {};
template <>
struct MayNameObjects<Color> : std::false_type {};

bool ReadEnum(const json& j, std::type_index type, long long& out, ReadContext& ctx, const std::string& path);
json WriteEnum(std::type_index type, long long value);

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string Name() {
        const EnumTable* t = FindEnumTable(typeid(E));
        return t ? t->typeName : "enum";
    }
    static bool Read(const json& j, E& out, ReadContext& ctx, const std::string& path) {
        long long v = 0;
        if (!ReadEnum(j, typeid(E), v, ctx, path)) return false;
        out = static_cast<E>(v);
        return true;
    }
    static json Write(const E& v, const WriteContext&) {
        return WriteEnum(typeid(E), static_cast<long long>(v));
    }
};

// The first component of an object that is a T (a component type or an interface).
template <class T>
T* ReferencedComponent(Object* o) {
    for (const auto& c : o->components()) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
struct FieldCodec<Ref<T>> {
    static std::string Name() { return "reference"; }
    static bool Read(const json& j, Ref<T>& out, ReadContext& ctx, const std::string& path) {
        Ref<T>* slot = &out;
        return ReadReference(j, ctx, path, [slot](Object* target, std::string& error) {
            if (!target) {
                *slot = nullptr;
                return true;
            }
            if constexpr (std::is_same_v<T, Object>) {
                *slot = target;
                return true;
            } else {
                T* c = ReferencedComponent<T>(target);
                if (!c) {
                    error = "the referenced object has no component of the field's type";
                    return false;
                }
                *slot = c;
                return true;
            }
        });
    }
    static json Write(const Ref<T>& r, const WriteContext& w) {
        T* p = r.get();
        if (!p) return nullptr;
        if constexpr (std::is_same_v<T, Object>) {
            return w.WriteReference(p);
        } else {
            auto* c = dynamic_cast<Component*>(p);
            return c ? w.WriteReference(&c->object()) : json(nullptr);
        }
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string Name() { return "list of " + FieldCodec<T>::Name(); }
    static bool Read(const json& j, std::vector<T>& out, ReadContext& ctx, const std::string& path) {
        if (!j.is_array()) return ctx.Fail(path, "expected an array");
        // Size first so references into elements stay valid while they wait to be resolved.
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<T>::Read(j[i], out[i], ctx, JoinPath(path, i))) return false;
        }
        return true;
    }
    static json Write(const std::vector<T>& v, const WriteContext& w) {
        json arr = json::array();
        for (const T& e : v) arr.push_back(FieldCodec<T>::Write(e, w));
        return arr;
    }
};

// A reference to a template by resource path, loaded through the template library.
struct TemplateRef {
    std::string path;
    std::shared_ptr<const Template> value;

    [[nodiscard]] const Template* get() const { return value.get(); }
    explicit operator bool() const { return static_cast<bool>(value); }
};

template <>
struct MayNameObjects<TemplateRef> : std::false_type {};

template <>
struct FieldCodec<TemplateRef> {
    static std::string Name() { return "template"; }
    static bool Read(const json& j, TemplateRef& out, ReadContext& ctx, const std::string& path);
    static json Write(const TemplateRef& r, const WriteContext&) {
        return r.path.empty() ? json(nullptr) : json(r.path);
    }
};

}  // namespace rollover
