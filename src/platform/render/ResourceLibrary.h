#pragma once
// Shared render resources by resource path ("Environments/RoadUp", "Meshes/Apple"), one library
// per kind in the engine's state, living as long as the engine. Get asks the loader (set by the
// content system) the first time a path is asked for and keeps what it returns; Register puts a
// resource in directly. A shared resource is changed in place by whoever holds it.
//
//   auto& materials = Engine::Current().State<MaterialLibrary>();
//   materials.Register("Environments/RoadUp", std::make_shared<Material>("Standard"));
//   materials.Get("Environments/RoadUp")->SetColor(Color::red);

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace rollover {

template <class T>
class ResourceLibrary {
public:
    using Loader = std::function<std::shared_ptr<T>(std::string_view path)>;

    // The resource at `path`: the kept one, else whatever the loader gives (kept when not null),
    // else nullptr. A failed path is asked of the loader again next time.
    [[nodiscard]] std::shared_ptr<T> Get(std::string_view path) {
        auto it = items_.find(std::string(path));
        if (it != items_.end()) return it->second;
        if (!loader_) return nullptr;
        std::shared_ptr<T> loaded = loader_(path);
        if (loaded) Register(std::string(path), loaded);
        return loaded;
    }
    // Keeps `resource` under `path` (replacing what was there) and records the path on it.
    void Register(std::string path, std::shared_ptr<T> resource) {
        if (!resource) return;
        if (resource->resourcePath.empty()) resource->resourcePath = path;
        items_[std::move(path)] = std::move(resource);
    }
    void SetLoader(Loader loader) { loader_ = std::move(loader); }
    [[nodiscard]] bool Contains(std::string_view path) const { return items_.count(std::string(path)) > 0; }
    [[nodiscard]] size_t size() const { return items_.size(); }
    void Clear() { items_.clear(); }

private:
    std::unordered_map<std::string, std::shared_ptr<T>> items_;
    Loader loader_;
};

class MaterialLibrary : public ResourceLibrary<Material> {};
class MeshLibrary : public ResourceLibrary<Mesh> {};
class TextureLibrary : public ResourceLibrary<Texture> {};

}  // namespace rollover
