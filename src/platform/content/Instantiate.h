#pragma once
// Building live objects from templates, copying live objects, and writing objects back out in the
// template format (for copies and for --dump).
//
// A template's root pose is local to `parent` (world when there is none). References inside the
// tree are resolved after every object exists; Awake and OnEnable then run in pre-order, parents
// first. A live copy goes through the same serialisation: references into the copied tree are
// remapped to the copy, references outside it are kept.

#include <string_view>
#include <vector>

#include "platform/content/Template.h"

namespace rollover {

class Scene;

Object* Instantiate(const Template& t, Transform* parent = nullptr);
Object* Instantiate(const Template& t, Transform* parent, const Vector3& worldPosition);
Object* Instantiate(const Template& t, Transform* parent, const Vector3& worldPosition,
                    const Quaternion& worldRotation);
// By resource path; nullptr (with an error in the log) when the template is missing or bad.
Object* Instantiate(std::string_view resourcePath, Transform* parent = nullptr);
// A copy of a live object (its local pose kept, under `parent`).
Object* Instantiate(Object& original, Transform* parent = nullptr);

// Builds several root nodes into a scene at once; references are paths from a root's name unless a
// node is a reference root of its own. Returns the roots, activated in order.
std::vector<Object*> BuildRoots(const std::vector<const TemplateNode*>& roots, Scene* scene,
                                const std::string& file);

struct SerializeOptions {
    bool worldPoses = false;  // also write worldPosition/worldRotation/worldScale (dumps)
};
// An object tree in the template format. Components of types the registry does not know are left
// out (with an error in the log).
json Serialize(const Object& root, WriteContext& context, const SerializeOptions& options = {});
// Every root of a scene: {"name": ..., "roots": [...]}, with world poses, external references by
// scene path.
json DumpScene(const Scene& scene);

}  // namespace rollover
