/*
 * Converts field values to and from JSON: enums, floats, colours, object references and template
 * paths. On bad input a reader hands ctx.Fail a message and the path of the offending value.
 * References take two steps: ReadReference checks the form and queues path strings in
 * ctx.pendingRefs instead of looking them up, while WriteReference produces those paths, or an
 * "external" object for a target outside the written roots. Without ctx.resolve, references are
 * checked but not assigned and a template's value is not fetched.
 */
#include "platform/content/Codecs.h"

#include <charconv>
#include <cstdlib>
#include <mutex>

#include "platform/content/TemplateLibrary.h"
#include "platform/math/Math.h"
#include "platform/scene/Scene.h"

namespace rollover {

namespace {
std::mutex gEnumMutex;
std::unordered_map<std::type_index, EnumTable>& EnumTables() {
    // Local to the function, so a table registered during another file's static initialisation
    // finds the map already constructed.
    static std::unordered_map<std::type_index, EnumTable> tables;
    return tables;
}
}  // namespace

void RegisterEnumTable(std::type_index type, EnumTable table) {
    std::lock_guard<std::mutex> lock(gEnumMutex);
    // A second registration for the same type replaces the first.
    EnumTables()[type] = std::move(table);
}

const EnumTable* FindEnumTable(std::type_index type) {
    std::lock_guard<std::mutex> lock(gEnumMutex);
    auto it = EnumTables().find(type);
    // The pointer is used after the lock is released. That works because unordered_map does not
    // move its elements when it grows, but registering the same type again overwrites the table
    // behind the pointer.
    return it == EnumTables().end() ? nullptr : &it->second;
}

bool ReadEnum(const json& j, std::type_index type, long long& out, ReadContext& ctx,
              const std::string& path) {
    const EnumTable* table = FindEnumTable(type);
    // Integers are taken without checking the table, so a value that WriteEnum could not name
    // still reads back.
    if (j.is_number_integer()) {
        out = j.get<long long>();
        return true;
    }
    auto byName = [&](const json& name, long long& value) {
        if (!name.is_string() || !table) return false;
        for (const auto& [n, v] : table->values) {
            if (n == name.get<std::string>()) {
                value = v;
                return true;
            }
        }
        return false;
    };
    if (j.is_string()) {
        if (byName(j, out)) return true;
        return ctx.Fail(path, "unknown " + (table ? table->typeName : std::string("enum")) + " value '" +
                                  j.get<std::string>() + "'");
    }
    // The named values are or-ed together: flags of 1 and 4 give 5, and an empty array gives 0.
    if (j.is_array() && table && table->flags) {
        long long bits = 0;
        for (size_t i = 0; i < j.size(); ++i) {
            long long v = 0;
            if (!byName(j[i], v)) return ctx.Fail(JoinPath(path, i), "unknown " + table->typeName + " flag");
            bits |= v;
        }
        // Set only after every name has matched, so a failure leaves out as it was.
        out = bits;
        return true;
    }
    return ctx.Fail(path, "expected a name of " + (table ? table->typeName : std::string("the enum")));
}

json WriteEnum(std::type_index type, long long value) {
    const EnumTable* table = FindEnumTable(type);
    if (!table) return value;
    // An exact match comes first, for flags too, so a table entry that names a combination is
    // written as that single name.
    for (const auto& [n, v] : table->values) {
        if (v == value) return n;
    }
    if (table->flags) {
        json names = json::array();
        long long rest = value;
        for (const auto& [n, v] : table->values) {
            // Takes single-bit entries only: v & (v - 1) is 0 for 4 but 4 for 6. Clearing the bit
            // from rest also keeps a second name for the same bit out of the list.
            if (v != 0 && (v & (v - 1)) == 0 && (rest & v) == v) {
                names.push_back(n);
                rest &= ~v;
            }
        }
        // A bit without a name would be lost in the list, so the number is written instead. With
        // flags 1 and 4, value 5 becomes two names, while 7 leaves rest at 2 and is written as 7.
        if (rest == 0) return names;
    }
    return value;
}

// Widening 0.1f directly would print as 0.10000000149011612; going through the short text gives
// the double 0.1.
json FloatToJson(float v) {
    if (!std::isfinite(v)) return static_cast<double>(v);
    // The shortest text that reads back to this float, taken as a double, prints the same way.
    return std::strtod(math::FormatFloat(v).c_str(), nullptr);
}

// out needs room for maxCount floats. Entries beyond the array's size keep their old values, so
// callers can preset defaults, and a bad element leaves the ones before it already written.
bool ReadFloats(const json& j, float* out, size_t minCount, size_t maxCount, ReadContext& ctx,
                const std::string& path) {
    const std::string expected = minCount == maxCount
                                     ? std::to_string(minCount)
                                     : std::to_string(minCount) + " to " + std::to_string(maxCount);
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        return ctx.Fail(path, "expected an array of " + expected + " numbers");
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return ctx.Fail(JoinPath(path, i), "expected a number");
        out[i] = j[i].get<float>();
    }
    return true;
}

bool FieldCodec<Color>::Read(const json& j, Color& out, ReadContext& ctx, const std::string& path) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // The sizes count the '#'. All digits are checked here because strtol would stop at a bad
        // one without reporting it.
        const bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) return ctx.Fail(path, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        // Two hex digits scaled to 0..1: "80" is 128, which gives about 0.502.
        auto byte = [&](size_t at) {
            return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
        };
        out = Color(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f);
        return true;
    }
    // Alpha is preset to 1 and stays so when the array has only three numbers.
    float c[4] = {0, 0, 0, 1};
    if (!ReadFloats(j, c, 3, 4, ctx, path)) return false;
    out = Color(c[0], c[1], c[2], c[3]);
    return true;
}

bool ReadReference(const json& j, ReadContext& ctx, const std::string& path,
                   std::function<bool(Object*, std::string&)> assign) {
    if (j.is_null()) {
        if (ctx.resolve) {
            std::string ignored;
            assign(nullptr, ignored);
        }
        return true;
    }
    if (j.is_string()) {
        if (ctx.resolve) {
            // The setter is queued with the field's path, so whoever resolves the reference later
            // can both assign it and say where it came from.
            ctx.pendingRefs.push_back({j.get<std::string>(), path, std::move(assign)});
        } else if (ctx.collectPaths) {
            // No setter here: only the text of the reference is collected.
            ctx.pendingRefs.push_back({j.get<std::string>(), path, {}});
        }
        return true;
    }
    if (j.is_object() && j.contains("external")) {
        const json& e = j["external"];
        // WriteReference puts a number here in copy mode and a descriptive string in a dump; only
        // the number can be turned back into an object.
        if (!e.is_number_integer())
            return ctx.Fail(path, "an external reference of a dump cannot be read back");
        const long long index = e.get<long long>();
        // externals is consulted only when resolving, so the index is not range-checked before
        // this point.
        if (!ctx.resolve) return true;
        if (index < 0 || static_cast<size_t>(index) >= ctx.externals.size()) {
            return ctx.Fail(path, "external reference out of range");
        }
        std::string error;
        if (!assign(ctx.externals[static_cast<size_t>(index)].get(), error)) return ctx.Fail(path, error);
        return true;
    }
    return ctx.Fail(path, "expected a reference: a path from the root, or null");
}

namespace {
// Path of `target` below `root` ("" for the root itself), or false when it is not below it.
bool RelativePath(const Object* root, const Object* target, std::string& out) {
    // Walks up from the target, collecting names leaf first, then joins them in reverse: C under B
    // under the root gives "B/C". When root is never met, out is left unchanged.
    std::vector<const std::string*> names;
    for (const Transform* t = &target->transform(); t; t = t->parent()) {
        if (&t->object() == root) {
            out.clear();
            for (auto it = names.rbegin(); it != names.rend(); ++it) {
                if (!out.empty()) out += '/';
                out += **it;
            }
            return true;
        }
        names.push_back(&t->object().name());
    }
    return false;
}
}  // namespace

// Tries the forms in order: a path below root, a path led by the name of one of roots, an index
// into externals in copy mode, and last a descriptive string. For C under B under A, root A gives
// "B/C", while A among roots gives "A/B/C".
json WriteContext::WriteReference(const Object* target) const {
    if (!target) return nullptr;
    std::string path;
    // A reference to root itself is the empty string, which is distinct from null, the form for no
    // target.
    if (root && RelativePath(root, target, path)) return path;
    for (const Object* r : roots) {
        if (RelativePath(r, target, path)) return path.empty() ? r->name() : r->name() + "/" + path;
    }
    if (copyMode && externals) {
        externals->push_back(Ref<Object>(const_cast<Object*>(target)));
        // The index of the entry just pushed, which ReadReference looks up in ctx.externals.
        return json{{"external", externals->size() - 1}};
    }
    const Object& top = const_cast<Object*>(target)->transform().root().object();
    std::string full;
    // The top object is the target or an ancestor of it, so this succeeds; full stays empty when
    // they are the same.
    RelativePath(&top, target, full);
    const Scene* scene = target->scene();
    return json{{"external", (scene ? scene->name() : std::string("?")) + "/" + top.name() +
                                 (full.empty() ? "" : "/" + full)}};
}

bool FieldCodec<TemplateRef>::Read(const json& j, TemplateRef& out, ReadContext& ctx,
                                   const std::string& path) {
    if (j.is_null()) {
        out = {};
        return true;
    }
    if (!j.is_string()) return ctx.Fail(path, "expected a template path");
    TemplateLibrary& library = TemplateLibrary::Current();
    out.path = j.get<std::string>();
    // Checked whether or not ctx.resolve is set, so a pass that only validates also reports a
    // missing template.
    if (!library.Exists(out.path)) return ctx.Fail(path, "missing template '" + out.path + "'");
    if (ctx.resolve) out.value = library.Get(out.path);
    return true;
}

}  // namespace rollover
