#pragma once
// Component: the base of all behaviour attached to scene objects. A component overrides the
// callbacks it needs; the engine calls them in the documented frame order (DESIGN.md, "Frame order").
// Components are created by Object::AddComponent and owned by their object.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/scene/Ref.h"

namespace rollover {

class Object;
class Transform;
class Collider;
struct Collision;
struct PointerEventData;
class RenderTexture;
class Sequence;
struct SequenceFrame;

// A class's own unqualified name: "rollover::Foo<int>" gives "Foo".
[[nodiscard]] std::string UnqualifiedTypeName(const std::type_info& type);

class Component : public EngineObject {
public:
    Component();
    ~Component() override;

    [[nodiscard]] Object& object() const { return *object_; }
    [[nodiscard]] Transform& transform() const;
    // The owning object's name.
    [[nodiscard]] const std::string& name() const;
    // The class's own unqualified name ("AdManager"), used in logs and by the registry.
    [[nodiscard]] std::string TypeName() const;

    // A disabled component gets no Start, Update, FixedUpdate or LateUpdate; enabling calls OnEnable
    // at once when its object is active, disabling calls OnDisable. Its sequences keep running.
    [[nodiscard]] bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    [[nodiscard]] bool isActiveAndEnabled() const;

    template <class T>
    [[nodiscard]] T* GetComponent() const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponents() const;
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const;

    // Starts a timed sequence owned by this component: its body runs at once up to its first wait.
    // The sequence ends with the component's destruction or its object's deactivation.
    void StartSequence(Sequence sequence);
    // Ends every sequence of this component (nothing after their current wait runs).
    void StopAllSequences();
    [[nodiscard]] size_t runningSequenceCount() const;

    // Engine callbacks. All default to doing nothing.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults note that the type has no work here, so the engine stops calling them.
    virtual void Update() { idleCallbacks_ |= kIdleUpdate; }
    virtual void FixedUpdate() { idleCallbacks_ |= kIdleFixedUpdate; }
    virtual void LateUpdate() { idleCallbacks_ |= kIdleLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collision& /*collision*/) {}
    virtual void OnPointerDown(const PointerEventData& /*event*/) {}
    virtual void OnPointerDrag(const PointerEventData& /*event*/) {}
    virtual void OnPointerUp(const PointerEventData& /*event*/) {}
    virtual void OnRenderImage(RenderTexture& /*source*/, RenderTexture& /*destination*/) {}

private:
    friend class Object;
    friend class Engine;
    friend struct SequenceFrame;

    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableDelivered_ = false;
    bool destroyed_ = false;
    // Per-frame callbacks found to be the do-nothing defaults.
    static constexpr uint8_t kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4;
    uint8_t idleCallbacks_ = 0;
    std::vector<std::unique_ptr<SequenceFrame>> sequences_;
};

}  // namespace rollover
