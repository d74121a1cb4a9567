/*
 * Turns template JSON into trees of TemplateNode, checks them against the component registry and
 * answers queries on the finished trees. Parser::Node recurses through the children and asks the
 * library for nested prefabs, which it copies in and then changes by overrides. Field values are
 * checked but stored as JSON, keyed by field name. References are checked in a second pass, once
 * the tree is whole, because a path may name an object that is parsed later. The first fault fills
 * the ContentError and ends the parse. Component types must be registered beforehand.
 */
#include "platform/content/Template.h"

#include <functional>

#include "platform/content/TemplateLibrary.h"

namespace rollover {

// Types are compared by address, which works because the registry holds one TypeInfo per type. An
// entry matches its own type and its bases, but not types derived from it; an entry without a type
// matches nothing.
bool ComponentEntry::Is(const TypeInfo& t) const {
    for (const TypeInfo* x = type; x; x = x->base) {
        if (x == &t) return true;
    }
    return false;
}

// Follows child names downwards, starting below this node, whose own name is not part of the path.
// An empty path gives the node itself. Among siblings of the same name the first one wins, and the
// search does not come back to try the next if the rest of the path fails.
const TemplateNode* TemplateNode::Find(std::string_view path) const {
    const TemplateNode* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const TemplateNode* next = nullptr;
        for (const TemplateNode& c : current->children) {
            if (c.name == part) {
                next = &c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        // The last part has no slash. Without this break, npos + 1 would wrap to 0, nothing would
        // be removed from the path and the same name would be looked for again one level down.
        if (slash == std::string_view::npos) break;
        // For "Rig/Cam" the slash is at 3, so four characters go and "Cam" is left for the next
        // round.
        path.remove_prefix(slash + 1);
    }
    return current;
}

namespace {

template <class F>
void VisitNodes(const TemplateNode& n, bool includeInactive, F&& f) {
    // An inactive node hides its whole subtree, even children that are marked active themselves.
    // The visit is depth first, parents before children.
    if (!includeInactive && !n.active) return;
    f(n);
    for (const TemplateNode& c : n.children) VisitNodes(c, includeInactive, f);
}

// Holds the state of one ParseNode call. The file name stays the same for the whole recursion,
// because a nested prefab is loaded through the library and not by this parser.
struct Parser {
    TemplateLibrary& library;
    ContentError& error;
    std::string file;

    bool Fail(const std::string& path, std::string message) {
        error = {file, path, std::move(message)};
        return false;
    }

    // Writes only the keys that are present, so the same code fills a new node and changes a
    // copied prefab node without resetting the rest. After the first failure `ok` skips the
    // remaining reads, and ctx.error still describes that failure.
    bool ReadPose(const json& j, const std::string& path, TemplateNode& n) {
        ReadContext ctx;
        ctx.file = file;
        ctx.resolve = false;
        bool ok = true;
        if (auto it = j.find("position"); ok && it != j.end()) {
            ok = FieldCodec<Vector3>::Read(*it, n.position, ctx, JoinPath(path, "position"));
        }
        if (auto it = j.find("rotation"); ok && it != j.end()) {
            ok = FieldCodec<Quaternion>::Read(*it, n.rotation, ctx, JoinPath(path, "rotation"));
        }
        if (auto it = j.find("scale"); ok && it != j.end()) {
            ok = FieldCodec<Vector3>::Read(*it, n.scale, ctx, JoinPath(path, "scale"));
        }
        if (auto it = j.find("name"); ok && it != j.end()) {
            ok = FieldCodec<std::string>::Read(*it, n.name, ctx, JoinPath(path, "name"));
        }
        if (auto it = j.find("tag"); ok && it != j.end()) {
            ok = FieldCodec<std::string>::Read(*it, n.tag, ctx, JoinPath(path, "tag"));
        }
        if (auto it = j.find("layer"); ok && it != j.end()) {
            ok = FieldCodec<int>::Read(*it, n.layer, ctx, JoinPath(path, "layer"));
            // Both ends are allowed: 0 and 31 pass, -1 and 32 fail.
            if (ok && (n.layer < 0 || n.layer > 31))
                ok = ctx.Fail(JoinPath(path, "layer"), "layer must be 0 to 31");
        }
        if (auto it = j.find("active"); ok && it != j.end()) {
            ok = FieldCodec<bool>::Read(*it, n.active, ctx, JoinPath(path, "active"));
        }
        if (!ok) error = ctx.error;
        return ok;
    }

    // Checks a component's field values against the registry and stores them. `fields` is a
    // component entry (`inList`: its "type" names the component) or an override of one; either may
    // hold a "fields" object, the only place for a field whose name is one of the entry's own keys.
    bool ReadFields(const TypeInfo& type, const json& fields, const std::string& path, json& out,
                    bool inList) {
        // Checks one value with the field's own checker and stores the raw JSON. Nothing is
        // resolved, since no live objects exist while parsing.
        auto readOne = [&](const std::string& name, const json& value, const std::string& fieldPath) {
            const FieldInfo* f = type.FindField(name);
            if (!f) return Fail(fieldPath, "unknown field '" + name + "' of " + type.name);
            ReadContext ctx;
            ctx.file = file;
            ctx.resolve = false;
            if (!f->check(value, ctx, fieldPath)) {
                error = ctx.error;
                return false;
            }
            // Assignment replaces a value already stored under this name, so an override changes
            // the fields it names and keeps the prefab's other values.
            out[name] = value;
            return true;
        };
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const std::string& key = it.key();
            // These keys are handled elsewhere: the caller reads "enabled" and "type", and the
            // nested object is read below. In an override "type" is not skipped, because the
            // component was already chosen by the key that holds the override.
            if (key == "enabled" || key == kFieldsKey || (inList && key == "type")) continue;
            if (IsEntryKey(key))
                return Fail(JoinPath(path, key),
                            "'" + key + "' is not a field here; a field of that name goes in \"fields\"");
            if (!readOne(key, it.value(), JoinPath(path, key))) return false;
        }
        auto nested = fields.find(kFieldsKey);
        if (nested == fields.end()) return true;
        const std::string nestedPath = JoinPath(path, kFieldsKey);
        if (!nested->is_object()) return Fail(nestedPath, "expected an object of field values");
        for (auto it = nested->begin(); it != nested->end(); ++it) {
            const std::string fieldPath = JoinPath(nestedPath, it.key());
            // {"mass": 1, "fields": {"mass": 2}} is refused, as neither value could be preferred.
            // Entry keys are exempt: an outer "enabled" switches the component, while one inside
            // "fields" is a field that happens to have that name.
            if (!IsEntryKey(it.key()) && fields.contains(it.key()))
                return Fail(fieldPath, "field '" + it.key() + "' is given twice");
            if (!readOne(it.key(), it.value(), fieldPath)) return false;
        }
        return true;
    }

    // Appends to the node's list, so "components" written next to "prefab" adds to the components
    // copied from the prefab and replaces none of them.
    bool ReadComponents(const json& j, const std::string& path, TemplateNode& n) {
        if (!j.is_array()) return Fail(path, "expected an array of components");
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string cpath = JoinPath(path, i);
            const json& c = j[i];
            if (!c.is_object()) return Fail(cpath, "expected a component object");
            auto t = c.find("type");
            if (t == c.end() || !t->is_string()) return Fail(cpath, "a component needs a \"type\"");
            const TypeInfo* type = Registry().Find(t->get<std::string>());
            if (!type)
                return Fail(JoinPath(cpath, "type"), "unknown component '" + t->get<std::string>() + "'");
            // The registry leaves `add` empty for abstract types, so they are refused here and not
            // when the object is built.
            if (!type->add)
                return Fail(JoinPath(cpath, "type"), "'" + type->name + "' cannot be added (abstract)");
            ComponentEntry entry;
            entry.type = type;
            // The origin stays with the entry when it is copied into another tree, so a later
            // reference error still points to the place where the component was written.
            entry.file = file;
            entry.jsonPath = cpath;
            if (auto e = c.find("enabled"); e != c.end()) {
                if (!e->is_boolean()) return Fail(JoinPath(cpath, "enabled"), "expected true or false");
                entry.enabled = e->get<bool>();
            }
            if (!ReadFields(*type, c, cpath, entry.fields, /*inList=*/true)) return false;
            n.components.push_back(std::move(entry));
        }
        return true;
    }

    // Applies {"<path>": {"active": .., "tag": .., "components": {"Type": {field: value}}}} to a
    // nested prefab's expanded tree.
    bool ApplyOverrides(const json& overrides, const std::string& path, TemplateNode& nested) {
        if (!overrides.is_object()) return Fail(path, "expected an object of overrides by path");
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            const std::string opath = JoinPath(path, it.key());
            // The key "" addresses the prefab's root. Find is const, but the tree is the caller's
            // own mutable copy, so the cast only restores write access. Names are looked up as
            // they are now: once an override has renamed an object, overrides handled after it
            // must use the new name.
            TemplateNode* target = const_cast<TemplateNode*>(nested.Find(it.key()));
            if (!target) return Fail(opath, "no object '" + it.key() + "' in the nested prefab");
            const json& o = it.value();
            if (!o.is_object()) return Fail(opath, "expected an object");
            for (auto k = o.begin(); k != o.end(); ++k) {
                // These are the keys that ReadPose reads, so a key added there must be added here
                // too. The whole override is checked for unknown keys before any of it is applied.
                static const char* kPoseKeys[] = {"name",     "tag",      "layer", "active",
                                                  "position", "rotation", "scale"};
                bool pose = false;
                for (const char* key : kPoseKeys) pose = pose || k.key() == key;
                if (!pose && k.key() != "components")
                    return Fail(JoinPath(opath, k.key()), "unknown override '" + k.key() + "'");
            }
            if (!ReadPose(o, opath, *target)) return false;
            if (auto c = o.find("components"); c != o.end()) {
                const std::string cpath = JoinPath(opath, "components");
                if (!c->is_object()) return Fail(cpath, "expected an object of components by type");
                for (auto ct = c->begin(); ct != c->end(); ++ct) {
                    ComponentEntry* entry = nullptr;
                    for (ComponentEntry& s : target->components) {
                        // The exact type name is needed; a base type's name does not match. If the
                        // object has two components of one type, the first gets the override.
                        if (s.type->name == ct.key()) {
                            entry = &s;
                            break;
                        }
                    }
                    const std::string tpath = JoinPath(cpath, ct.key());
                    if (!entry) return Fail(tpath, "'" + it.key() + "' has no component '" + ct.key() + "'");
                    if (!ct->is_object()) return Fail(tpath, "expected an object of field values");
                    if (auto e = ct->find("enabled"); e != ct->end()) {
                        if (!e->is_boolean())
                            return Fail(JoinPath(tpath, "enabled"), "expected true or false");
                        entry->enabled = e->get<bool>();
                    }
                    if (!ReadFields(*entry->type, *ct, tpath, entry->fields, /*inList=*/false)) return false;
                }
            }
        }
        return true;
    }

    // Later steps build on earlier ones: the prefab is copied, its overrides are applied, and then
    // the node's own pose, components and children are laid on top. For a prefab's root, a
    // "position" beside "prefab" therefore wins over one in the overrides.
    bool Node(const json& j, const std::string& path, TemplateNode& n) {
        if (!j.is_object()) return Fail(path, "expected an object");
        static const char* kKeys[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                      "components", "children", "prefab", "overrides",
                                      // written by dumps, ignored when read
                                      "worldPosition", "worldRotation", "worldScale"};
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : kKeys) known = known || it.key() == k;
            if (!known) return Fail(JoinPath(path, it.key()), "unknown key '" + it.key() + "'");
        }
        if (auto p = j.find("prefab"); p != j.end()) {
            if (!p->is_string()) return Fail(JoinPath(path, "prefab"), "expected a template path");
            ContentError nestedError;
            auto nested = library.Load(p->get<std::string>(), nestedError);
            if (!nested) {
                // A load error without a file, or one whose message starts with "missing", is
                // reported at the "prefab" key of this file, where the path was written. Other
                // errors keep the file and position they came with.
                if (nestedError.file.empty() || nestedError.message.rfind("missing", 0) == 0) {
                    return Fail(JoinPath(path, "prefab"), nestedError.message);
                }
                error = nestedError;
                return false;
            }
            // A full copy, so overrides and further keys leave the library's template as it was
            // for its other users.
            n = nested->root;
            n.prefab = p->get<std::string>();
            // Reference paths in this subtree start at this node and not at the root of the
            // enclosing template. That includes the components and children added below.
            n.referenceRoot = true;
            if (auto o = j.find("overrides");
                o != j.end() && !ApplyOverrides(*o, JoinPath(path, "overrides"), n)) {
                return false;
            }
        } else if (j.contains("overrides")) {
            return Fail(JoinPath(path, "overrides"), "overrides need a \"prefab\"");
        }
        if (!ReadPose(j, path, n)) return false;
        // Runs after the prefab copy, so a prefab without a new name keeps its own. Only a node
        // that is still nameless, or was given "", gets the default.
        if (n.name.empty()) n.name = "GameObject";
        if (auto c = j.find("components");
            c != j.end() && !ReadComponents(*c, JoinPath(path, "components"), n)) {
            return false;
        }
        if (auto c = j.find("children"); c != j.end()) {
            const std::string cpath = JoinPath(path, "children");
            if (!c->is_array()) return Fail(cpath, "expected an array of children");
            for (size_t i = 0; i < c->size(); ++i) {
                TemplateNode child;
                if (!Node((*c)[i], JoinPath(cpath, i), child)) return false;
                // Own children come after those copied from the prefab, so on equal names Find
                // returns the prefab's child.
                n.children.push_back(std::move(child));
            }
        }
        return true;
    }
};

// References are written as path strings, so a value without any string holds none.
bool HoldsString(const json& j) {
    if (j.is_string()) return true;
    if (j.is_array() || j.is_object()) {
        // Iterating over an object visits its values, so key names do not count: {"a": 1} holds no
        // string, [1, {"a": "Rig"}] does.
        for (const json& v : j) {
            if (HoldsString(v)) return true;
        }
    }
    return false;
}

// Checks that each path held by the components of this subtree leads to a node. refRoot is the
// nearest enclosing node from which paths start; it is null for scene objects outside a prefab,
// whose paths are looked up in the forest.
bool CheckReferences(const TemplateNode& node, const TemplateNode* refRoot,
                     const std::vector<const TemplateNode*>* forest, const std::string& file,
                     ContentError& error) {
    // Without a reference root (scene roots), paths start with a root's name.
    const TemplateNode* root = node.referenceRoot ? &node : refRoot;
    for (const ComponentEntry& entry : node.components) {
        for (auto it = entry.fields.begin(); it != entry.fields.end(); ++it) {
            if (!HoldsString(it.value())) continue;
            const FieldInfo* f = entry.type->FindField(it.key());
            // Text fields also hold strings, so fields whose type cannot name an object are passed
            // over and their text is not taken for a path.
            if (!f || !f->mayNameObjects) continue;
            // Run the field's reader against a scratch component-less context to collect its paths.
            ReadContext ctx;
            ctx.file = entry.file;
            ctx.resolve = false;
            ctx.collectPaths = true;
            // The value passed this check when it was parsed, so the result is ignored; the call
            // is made for the paths it leaves in ctx.pendingRefs.
            f->check(it.value(), ctx, JoinPath(entry.jsonPath, it.key()));
            for (const auto& ref : ctx.pendingRefs) {
                const TemplateNode* found = nullptr;
                if (root) {
                    found = root->Find(ref.path);
                } else if (forest) {
                    // For "Main Camera/Rig" the slash is at 11: the root "Main Camera" is picked
                    // and "Rig" is looked for below it. Without a slash the whole path is the
                    // root's name and the root itself is the target.
                    const size_t slash = ref.path.find('/');
                    const std::string first = ref.path.substr(0, slash);
                    for (const TemplateNode* r : *forest) {
                        if (r->name == first) {
                            found = slash == std::string::npos ? r : r->Find(ref.path.substr(slash + 1));
                            // Only the first root with the name is searched, even if a later one
                            // of the same name holds the rest of the path.
                            break;
                        }
                    }
                }
                // Also reached when there is neither a reference root nor a forest, in which case
                // no path can be found.
                if (!found) {
                    error = {entry.file, ref.jsonPath, "missing referenced path '" + ref.path + "'"};
                    return false;
                }
            }
        }
    }
    for (const TemplateNode& c : node.children) {
        // Passes on `root` and not refRoot, so the children of a nested prefab look up their paths
        // from that prefab's root.
        if (!CheckReferences(c, root, forest, file, error)) return false;
    }
    return true;
}

}  // namespace

// The root's own components are included, and the order is that of VisitNodes. The pointers lead
// into this template's tree and are valid only while it lives and its nodes stay unchanged.
std::vector<const ComponentEntry*> Template::ComponentsInChildren(const TypeInfo& type,
                                                                  bool includeInactive) const {
    std::vector<const ComponentEntry*> out;
    VisitNodes(root, includeInactive, [&](const TemplateNode& n) {
        for (const ComponentEntry& c : n.components) {
            if (c.Is(type)) out.push_back(&c);
        }
    });
    return out;
}

const ComponentEntry* Template::ComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    auto all = ComponentsInChildren(type, includeInactive);
    // First in visiting order, so a match on the root comes before one on a child.
    return all.empty() ? nullptr : all.front();
}

std::vector<const TemplateNode*> Template::NodesWithTag(std::string_view tag) const {
    std::vector<const TemplateNode*> out;
    // Inactive nodes are searched too, unlike in the component queries, where the caller decides.
    VisitNodes(root, true, [&](const TemplateNode& n) {
        if (n.tag == tag) out.push_back(&n);
    });
    return out;
}

// Does not check references: one node may name objects outside itself, so the caller runs
// ValidateReferences when all the nodes are there.
bool ParseNode(const json& j, const std::string& file, const std::string& jsonPath, TemplateLibrary& library,
               TemplateNode& out, ContentError& error) {
    Parser p{library, error, file};
    return p.Node(j, jsonPath, out);
}

bool ValidateReferences(const TemplateNode& root, const std::string& file, ContentError& error,
                        const std::vector<const TemplateNode*>* forest) {
    if (forest) {
        // Each root is checked with no reference root of its own, so its paths may lead into any
        // other root of the scene. `root` is not used in this case.
        for (const TemplateNode* r : *forest) {
            if (!CheckReferences(*r, nullptr, forest, file, error)) return false;
        }
        return true;
    }
    return CheckReferences(root, nullptr, nullptr, file, error);
}

bool ParseTemplate(const json& j, const std::string& file, TemplateLibrary& library, Template& out,
                   ContentError& error) {
    out.file = file;
    if (!ParseNode(j, file, "", library, out.root, error)) return false;
    // Must come before the check: with no forest, a root that is not marked leaves its paths
    // without a starting point, and each of them would be reported as missing.
    out.root.referenceRoot = true;
    return ValidateReferences(out.root, file, error);
}

}  // namespace rollover
