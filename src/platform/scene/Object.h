#pragma once
// Object: a scene object with a name, a tag, a layer, an active flag, a transform and an ordered list
// of components. Objects belong to a scene (roots) or to a parent; the engine owns their memory and
// frees it at the end of the frame in which they are destroyed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace rollover {

class Engine;
class Scene;

namespace scene_detail {
// dynamic_cast<T*>(c), remembered per dynamic type: whether a component of that type is a T and
// where its T part starts. Component lookups run many times a frame, and a cast that finds no
// match walks the whole class hierarchy every time.
template <class T>
[[nodiscard]] T* CastComponent(Component* c) {
    struct Known {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool isA = false;
    };
    thread_local std::array<Known, 64> known{};
    const std::type_info* type = &typeid(*c);
    Known& k = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
    if (k.type != type) {
        T* t = dynamic_cast<T*>(c);
        k = {type, t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0, t != nullptr};
        return t;
    }
    return k.isA ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + k.offset) : nullptr;
}
}  // namespace scene_detail

class Object : public EngineObject {
public:
    // A new active root object in the current engine's active scene.
    static Object* Create(std::string name = "GameObject");
    // Destroys an object (with its children) or a component at the end of the frame, or at the end of
    // the first frame at least `delay` seconds later.
    static void Destroy(Object* object, double delay = 0);
    static void Destroy(Component* component, double delay = 0);
    // Moves a root object (or the root of the given object) into the scene that survives scene loads.
    static void DontDestroyOnLoad(Object* object);

    template <class T>
    [[nodiscard]] static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    [[nodiscard]] static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    // First active object with the tag, in scene order; nullptr if none.
    [[nodiscard]] static Object* FindWithTag(std::string_view tag);
    [[nodiscard]] static std::vector<Object*> FindObjectsWithTag(std::string_view tag);

    Object(Engine& engine, std::string name);
    ~Object() override;

    [[nodiscard]] Engine& engine() const { return *engine_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // 0 to 31; values outside are clamped.
    [[nodiscard]] int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    // Active itself and all its ancestors.
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }
    // The scene of the root of this object.
    [[nodiscard]] Scene* scene() const;
    // True once Destroy has been called on it or an ancestor (it is still found until the frame ends).
    [[nodiscard]] bool destroyPending() const { return destroyPending_; }

    // Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The first component of type T (or derived from it), in component order.
    template <class T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = scene_detail::CastComponent<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (auto* t = scene_detail::CastComponent<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    // Pre-order over this object and its descendants; active-in-hierarchy objects and enabled
    // components only, unless includeInactive.
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitComponents(includeInactive, [&](Component* c) {
            if (auto* t = scene_detail::CastComponent<T>(c)) {
                found = t;
                return false;
            }
            return true;
        });
        return found;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitComponents(includeInactive, [&](Component* c) {
            if (auto* t = scene_detail::CastComponent<T>(c)) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object, then its ancestors.
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (auto* c = t->object().GetComponent<T>()) return c;
        }
        return nullptr;
    }

    // Pre-order visit of the components below (and on) this object. The visitor returns false to
    // stop. Components of inactive objects and disabled components are skipped unless
    // includeInactive.
    template <class F>
    bool VisitComponents(bool includeInactive, F&& visit) const;

private:
    friend class Engine;
    friend class Transform;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool freed_ = false;
    Scene* scene_ = nullptr;  // set on roots only
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class F>
bool Object::VisitComponents(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (!includeInactive && !c->enabled_) continue;
        if (!visit(c.get())) return false;
    }
    for (const Transform* child : transform_.children()) {
        if (!child->object().VisitComponents(includeInactive, visit)) return false;
    }
    return true;
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return object_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return object_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}

}  // namespace rollover
