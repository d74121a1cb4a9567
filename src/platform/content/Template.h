#pragma once
// Templates (prefabs): immutable object trees parsed from JSON, with components and their field
// values. A child may be a nested prefab with overrides; nested prefabs are expanded when the
// template is parsed. Live objects are built from templates by Instantiate (Instantiate.h).
//
// Format (content/README.md has the full description):
//   {"name": "Crate", "tag": "Obstacle", "layer": 0, "active": true,
//    "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//    "components": [{"type": "BoxCollider", "size": [1, 1, 1]}],
//    "children": [{"prefab": "Prefabs/Lid", "name": "Lid", "position": [0, 1, 0],
//                  "overrides": {"Handle": {"active": false,
//                                           "components": {"MeshRenderer": {"color": "#ff0000"}}}}}]}

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/content/Registry.h"

namespace rollover {

class TemplateLibrary;

// A component entry's own keys: "type" (the component's name), "enabled" and "fields". Field values
// sit beside them, or inside the "fields" object, where any field name may go; a field named like
// one of these keys can only be written there.
inline constexpr const char* kFieldsKey = "fields";
[[nodiscard]] inline bool IsEntryKey(std::string_view key) {
    return key == "type" || key == "enabled" || key == kFieldsKey;
}

struct ComponentEntry {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    json fields = json::object();  // field name -> value, as written
    std::string file;              // where it was written, for errors
    std::string jsonPath;

    // Decodes one field's value; false when absent or of the wrong shape.
    template <class T>
    bool Get(std::string_view field, T& out) const {
        auto it = fields.find(std::string(field));
        if (it == fields.end()) return false;
        ReadContext ctx;
        ctx.resolve = false;
        return FieldCodec<T>::Read(*it, out, ctx, "");
    }
    // True when the type is `t` or derives from it.
    [[nodiscard]] bool Is(const TypeInfo& t) const;
};

struct TemplateNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 scale{1, 1, 1};
    std::vector<ComponentEntry> components;
    std::vector<TemplateNode> children;
    // References in this node's components (and below, down to the next one) are paths from the
    // nearest node that is a reference root: a template's root or a nested prefab's root.
    bool referenceRoot = false;
    std::string prefab;  // the nested prefab's resource path, if this node is one

    [[nodiscard]] const TemplateNode* Find(std::string_view path) const;
};

class Template {
public:
    std::string path;  // resource path ("Prefabs/ShortLevels/Level0"); empty for in-memory copies
    std::string file;
    TemplateNode root;

    // Read-only queries, as on live objects: pre-order, the root first; inactive nodes are skipped
    // unless includeInactive.
    [[nodiscard]] std::vector<const ComponentEntry*> ComponentsInChildren(const TypeInfo& type,
                                                                          bool includeInactive = false) const;
    [[nodiscard]] const ComponentEntry* ComponentInChildren(const TypeInfo& type,
                                                            bool includeInactive = false) const;
    [[nodiscard]] std::vector<const TemplateNode*> NodesWithTag(std::string_view tag) const;
};

// Parses a template node tree. Nested prefabs are loaded through the library. On failure returns
// false with the error naming the file and the JSON path.
bool ParseTemplate(const json& j, const std::string& file, TemplateLibrary& library, Template& out,
                   ContentError& error);
// Parses one node (also used for scene roots and live copies).
bool ParseNode(const json& j, const std::string& file, const std::string& jsonPath, TemplateLibrary& library,
               TemplateNode& out, ContentError& error);
// Checks that every reference path in the components of the tree names an existing node.
bool ValidateReferences(const TemplateNode& root, const std::string& file, ContentError& error,
                        const std::vector<const TemplateNode*>* forest = nullptr);

}  // namespace rollover
