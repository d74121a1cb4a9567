#pragma once
// Mesh descriptors: a procedural mesh and its blend shapes as JSON (format in content/README.md).
//
//   {"parts": [{"shape": "sphere", "radius": 0.5, "color": [0.9, 0.1, 0.1], "position": [0, 0.5, 0]},
//              {"shape": "cylinder", "radius": 0.04, "height": 0.2, "position": [0, 1.05, 0]}],
//    "blendShapes": [{"name": "Squash", "op": "squash", "factor": 0.12},
//                    {"name": "Open", "ops": [{"op": "offset", "parts": [1], "offset": [0, 0.4, 0]}]}]}

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Mesh.h"

namespace rollover {

struct MeshLoadResult {
    std::shared_ptr<Mesh> mesh;  // null on failure
    std::string error;           // "<file>: <json pointer>: <what is wrong>"
    explicit operator bool() const { return mesh != nullptr; }
};

// Builds the mesh a descriptor describes. `file` only names the source in errors.
[[nodiscard]] MeshLoadResult ParseMesh(const nlohmann::json& descriptor, std::string_view file);

}  // namespace rollover
