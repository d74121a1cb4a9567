/*
 * Turns parsed template nodes into live objects and writes live objects back out as JSON in the
 * same shape. Templates, scene roots and live copies share one path: BuildTree creates inactive
 * objects and records them in a flat list, then Populate adds components, reads fields, resolves
 * references and activates the roots last. Copying a live object runs Serialize, parses the result
 * and builds from that, with a table of external references carried from the writing side to the
 * reading side.
 */
#include "platform/content/Instantiate.h"

#include <unordered_set>

#include "platform/content/TemplateLibrary.h"
#include "platform/loop/Engine.h"

namespace rollover {

namespace {

// Ties a created object to the node it came from. The node is borrowed, so the node tree must
// outlive the call to Populate.
struct Built {
    Object* object;
    const TemplateNode* node;
    Object* referenceRoot;  // nullptr: paths start with a root's name
};

void BuildTree(Engine& engine, const TemplateNode& node, Transform* parent, Scene* scene,
               Object* referenceRoot, std::vector<Built>& out) {
    // Everything is built inactive; activation at the end runs Awake and OnEnable in pre-order.
    Object* o = engine.CreateObject(node.name, scene, false);
    // Attached before the pose is set, because the node's pose is local to the parent.
    if (parent) o->transform().SetParent(parent, false);
    o->transform().SetLocalPosition(node.position);
    o->transform().SetLocalRotation(node.rotation);
    o->transform().SetLocalScale(node.scale);
    o->SetTag(node.tag);
    o->SetLayer(node.layer);
    // A node marked as a reference root starts a new scope for itself and everything below it;
    // other nodes inherit the scope from above.
    Object* refRoot = node.referenceRoot ? o : referenceRoot;
    // Recorded before the children, so the list is in pre-order and the first entry of each tree
    // is its root.
    out.push_back({o, &node, refRoot});
    for (const TemplateNode& child : node.children)
        BuildTree(engine, child, &o->transform(), scene, refRoot, out);
}

// Splits off the root name and looks up the rest below that root: "Level/Door/Handle" finds root
// "Level", then "Door/Handle" under it. Without a slash the root itself is the answer.
Object* FindInForest(const std::vector<Object*>& roots, const std::string& path) {
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (Object* r : roots) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) return r;
        Transform* t = r->transform().Find(path.substr(slash + 1));
        // The first root with a matching name decides; a later root of the same name is not tried
        // when the rest of the path is missing here.
        return t ? &t->object() : nullptr;
    }
    return nullptr;
}

// Adds every component first (so references can find components anywhere in the tree), then reads
// the fields, then resolves the references, then activates the roots.
void Populate(std::vector<Built>& built, const std::vector<Object*>& roots, const std::string& file,
              const std::vector<Ref<Object>>* externals, const std::vector<bool>& rootActive) {
    struct Pending {
        const Built* built;
        const ComponentEntry* entry;
        Component* component;
    };
    // Entries point into the built list and the nodes' component lists, so neither may grow or
    // move while Populate runs.
    std::vector<Pending> added;
    for (const Built& b : built) {
        for (const ComponentEntry& entry : b.node->components) {
            Component* c = entry.type->add(*b.object);
            if (!entry.enabled) c->SetEnabled(false);
            added.push_back({&b, &entry, c});
        }
    }
    for (const Pending& p : added) {
        // A fresh context per component keeps its pending references and its error apart from
        // those of the others.
        ReadContext ctx;
        ctx.file = p.entry->file.empty() ? file : p.entry->file;
        if (externals) ctx.externals = *externals;
        for (auto it = p.entry->fields.begin(); it != p.entry->fields.end(); ++it) {
            const FieldInfo* f = p.entry->type->FindField(it.key());
            // Keys the type has no field for are skipped without a message.
            if (!f) continue;
            if (!f->read(*p.component, it.value(), ctx, JoinPath(p.entry->jsonPath, it.key()))) {
                Log::Error(ctx.error.ToString());
                // Fail keeps only the first error while this flag is set, so clearing it lets the
                // next bad field of the component be reported too. A bad field does not stop the
                // build.
                ctx.failed = false;
            }
        }
        for (auto& ref : ctx.pendingRefs) {
            Object* target = nullptr;
            if (Object* refRoot = p.built->referenceRoot) {
                Transform* t = refRoot->transform().Find(ref.path);
                target = t ? &t->object() : nullptr;
            } else {
                target = FindInForest(roots, ref.path);
            }
            std::string error;
            if (!target) error = "missing referenced path '" + ref.path + "'";
            // A missing target is logged and the setter is not called, so the field is not set to
            // null here. When the target exists, the setter may still refuse it, for instance when
            // it lacks a component of the field's type.
            if ((!target || !ref.assign(target, error)) && !error.empty()) {
                Log::Error(ContentError{ctx.file, ref.jsonPath, error}.ToString());
            }
        }
    }
    // Set every object's own flag (no callbacks yet: every root is still inactive), then the roots'.
    for (Built& b : built) {
        bool isRoot = false;
        for (Object* r : roots) isRoot = isRoot || r == b.object;
        // Roots are left out because activating one here would start callbacks before the rest of
        // the flags are set.
        if (!isRoot && b.node->active) b.object->SetActive(true);
    }
    for (size_t i = 0; i < roots.size(); ++i) roots[i]->SetActive(rootActive[i]);
}

}  // namespace

std::vector<Object*> BuildRoots(const std::vector<const TemplateNode*>& nodes, Scene* scene,
                                const std::string& file) {
    Engine& engine = Engine::Current();
    std::vector<Built> built;
    std::vector<Object*> roots;
    std::vector<bool> active;
    for (const TemplateNode* n : nodes) {
        // Index where this node's tree begins in the shared list: after a first tree of 3 objects,
        // the second root is at index 3.
        const size_t first = built.size();
        BuildTree(engine, *n, nullptr, scene, nullptr, built);
        roots.push_back(built[first].object);
        active.push_back(n->active);
    }
    Populate(built, roots, file, nullptr, active);
    return roots;
}

namespace {
Object* InstantiateNode(const TemplateNode& node, const std::string& file, Transform* parent,
                        const Vector3* worldPosition, const Quaternion* worldRotation,
                        const std::vector<Ref<Object>>* externals, const std::string& traceName) {
    Engine& engine = Engine::Current();
    std::vector<Built> built;
    BuildTree(engine, node, parent, nullptr, nullptr, built);
    Object* root = built.front().object;
    built.front().referenceRoot = root;
    // Objects without a nested reference root resolve from the instance's root, so their paths
    // start below it and do not include its name.
    for (Built& b : built) {
        if (!b.referenceRoot) b.referenceRoot = root;
    }
    // The world pose is applied after parenting and before Populate activates the root, so Awake
    // already sees the final placement.
    if (worldPosition) root->transform().SetPosition(*worldPosition);
    if (worldRotation) root->transform().SetRotation(*worldRotation);
    Populate(built, {root}, file, externals, {node.active});
    // Live copies pass an empty name and so leave no trace event.
    if (!traceName.empty()) engine.TraceEvent("instantiated", {{"template", traceName}});
    return root;
}
}  // namespace

Object* Instantiate(const Template& t, Transform* parent) {
    return InstantiateNode(t.root, t.file, parent, nullptr, nullptr, nullptr, t.path);
}

Object* Instantiate(const Template& t, Transform* parent, const Vector3& worldPosition) {
    return InstantiateNode(t.root, t.file, parent, &worldPosition, nullptr, nullptr, t.path);
}

Object* Instantiate(const Template& t, Transform* parent, const Vector3& worldPosition,
                    const Quaternion& worldRotation) {
    return InstantiateNode(t.root, t.file, parent, &worldPosition, &worldRotation, nullptr, t.path);
}

Object* Instantiate(std::string_view resourcePath, Transform* parent) {
    auto t = TemplateLibrary::Current().Get(resourcePath);
    return t ? Instantiate(*t, parent) : nullptr;
}

// Serialize fills the externals table as it meets references that leave the tree, and Populate
// hands the same table to the field readers, so the index n in {"external": n} means the same
// object on both sides.
Object* Instantiate(Object& original, Transform* parent) {
    std::vector<Ref<Object>> externals;
    WriteContext w;
    w.root = &original;
    w.copyMode = true;
    w.externals = &externals;
    const json tree = Serialize(original, w);
    TemplateNode node;
    ContentError error;
    if (!ParseNode(tree, "<copy of " + original.name() + ">", "", TemplateLibrary::Current(), node, error)) {
        Log::Error(error.ToString());
        // Parsing comes before building, so a failure here leaves no half-made objects behind.
        return nullptr;
    }
    node.referenceRoot = true;
    return InstantiateNode(node, error.file, parent, nullptr, nullptr, &externals, "");
}

// Recursion passes the same context down, so paths stay relative to the top of the tree and
// external references share one table. Tag, layer and active flag are written only when they
// differ from "Untagged", 0 and true.
json Serialize(const Object& root, WriteContext& context, const SerializeOptions& options) {
    const Transform& t = root.transform();
    json j = json::object();
    j["name"] = root.name();
    if (root.tag() != "Untagged") j["tag"] = root.tag();
    if (root.layer() != 0) j["layer"] = root.layer();
    if (!root.activeSelf()) j["active"] = false;
    j["position"] = FieldCodec<Vector3>::Write(t.localPosition(), context);
    // Rotation is written as Euler degrees, so a copy's rotation is rebuilt from angles, not taken
    // over bit for bit.
    j["rotation"] = FieldCodec<Quaternion>::Write(t.localRotation(), context);
    j["scale"] = FieldCodec<Vector3>::Write(t.localScale(), context);
    if (options.worldPoses) {
        j["worldPosition"] = FieldCodec<Vector3>::Write(t.position(), context);
        j["worldRotation"] = FieldCodec<Quaternion>::Write(t.rotation(), context);
        j["worldScale"] = FieldCodec<Vector3>::Write(t.lossyScale(), context);
    }
    json components = json::array();
    for (const auto& c : root.components()) {
        const TypeInfo* type = Registry().TypeOf(*c);
        // A type without an add function could not be rebuilt, since Populate creates components
        // through it.
        if (!type || !type->add) {
            Log::Error("Component '" + c->TypeName() + "' of '" + root.name() +
                       "' is not registered and was left out");
            continue;
        }
        json cj = json::object();
        cj["type"] = type->name;
        if (!c->enabled()) cj["enabled"] = false;
        for (const FieldInfo* f : type->AllFields()) {
            // Field names that IsEntryKey claims go into a nested object, so they cannot overwrite
            // the entry's own keys such as "type".
            json& slot = IsEntryKey(f->name) ? cj[kFieldsKey][f->name] : cj[f->name];
            slot = f->write(*c, context);
        }
        components.push_back(std::move(cj));
    }
    if (!components.empty()) j["components"] = std::move(components);
    json children = json::array();
    for (const Transform* child : t.children())
        children.push_back(Serialize(child->object(), context, options));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

json DumpScene(const Scene& scene) {
    WriteContext w;
    w.copyMode = false;
    // Every root is listed before the first is written, so a reference from one root to a later
    // one can be recognised as inside the scene.
    for (const Object* r : scene.rootObjects()) w.roots.push_back(r);
    json roots = json::array();
    for (const Object* r : scene.rootObjects()) roots.push_back(Serialize(*r, w, {true}));
    return json{{"name", scene.name()}, {"buildIndex", scene.buildIndex()}, {"roots", std::move(roots)}};
}

}  // namespace rollover
