#pragma once
// The render components that are active and enabled, per engine, in the order they became so.
// Components add themselves in OnEnable and leave in OnDisable, so the renderer never walks the
// scene graph to find them.

#include <algorithm>
#include <vector>

namespace rollover {

class Renderer;
class Camera;
class Light;
class ParticleSystem;
class Decal;

struct RenderWorld {
    std::vector<Renderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<Decal*> decals;

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        std::erase(list, item);
    }
};

}  // namespace rollover
