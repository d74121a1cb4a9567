/*
 * Stores an object's own state and leaves the consequences to the engine. The static calls act on
 * Engine::Current(), while SetActive and Attach use the engine the object was built with.
 */
#include "platform/scene/Object.h"

#include "platform/loop/Engine.h"

namespace rollover {

Object::Object(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

Object::~Object() = default;

Object* Object::Create(std::string name) {
    return Engine::Current().CreateObject(std::move(name));
}
void Object::Destroy(Object* object, double delay) {
    Engine::Current().Destroy(object, delay);
}
void Object::Destroy(Component* component, double delay) {
    Engine::Current().Destroy(component, delay);
}
void Object::DontDestroyOnLoad(Object* object) {
    Engine::Current().DontDestroyOnLoad(object);
}
Object* Object::FindWithTag(std::string_view tag) {
    return Engine::Current().FindWithTag(tag);
}
std::vector<Object*> Object::FindObjectsWithTag(std::string_view tag) {
    return Engine::Current().FindObjectsWithTag(tag);
}

void Object::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // The engine derives activeInHierarchy_ for the subtree from the new flag and delivers the
    // callbacks.
    engine_->RefreshActivation(*this);
}

Scene* Object::scene() const {
    const Object* o = this;
    while (o->transform_.parent()) o = &o->transform_.parent()->object();
    return o->scene_;
}

void Object::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The back pointer and the list entry must exist before the engine is told, because Awake and
    // OnEnable can run inside that call and may use both.
    c.object_ = this;
    components_.push_back(std::move(component));
    engine_->OnComponentAttached(c);
}

}  // namespace rollover
