#pragma once
// Helpers for the physics tests: a fixture that steps the engine one fixed step at a time, builders
// for common bodies, and a component that logs the contact callbacks it receives.

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace rollover::testing {

using ContactLog = std::vector<std::string>;

// Logs "<receiver>.TriggerEnter(<other>)" and "<receiver>.CollisionEnter(<other>)".
class ContactRecorder : public Component {
public:
    explicit ContactRecorder(std::shared_ptr<ContactLog> log) : calls(std::move(log)) {}
    void OnTriggerEnter(Collider& other) override {
        calls->push_back(name() + ".TriggerEnter(" + other.name() + ")");
    }
    void OnCollisionEnter(Collision& collision) override {
        calls->push_back(name() + ".CollisionEnter(" + collision.collider->name() + ")");
        last = collision;
    }

    std::shared_ptr<ContactLog> calls;
    Collision last;
};

class PhysicsFixture : public EngineFixture {
protected:
    // Runs n frames of exactly one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kFixedDeltaTime);
    }
    PhysicsWorld& world() { return PhysicsWorld::Of(engine); }

    Object* Box(const std::string& name, const Vector3& position, const Vector3& size = {1, 1, 1}) {
        Object* o = Object::Create(name);
        o->transform().SetPosition(position);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
    Object* Ball(const std::string& name, const Vector3& position, float radius = 0.5f) {
        Object* o = Object::Create(name);
        o->transform().SetPosition(position);
        o->AddComponent<SphereCollider>()->SetRadius(radius);
        return o;
    }
    // A dynamic body without gravity, so only what a test does moves it.
    static Rigidbody* Floating(Object* o) {
        auto* body = o->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        return body;
    }
    ContactRecorder* Record(Object* o) { return o->AddComponent<ContactRecorder>(contacts); }
    std::vector<std::string> TakeContacts() { return std::exchange(*contacts, {}); }

    std::shared_ptr<ContactLog> contacts = std::make_shared<ContactLog>();
};

}  // namespace rollover::testing
