#pragma once
// A small world for the smashable kinds: a sound bank whose clips are named after their array and
// index ("stuck1"), effect templates, an owner wheel parked away from the objects, and a smash
// receiver. Kinds are wrapped in Driven<K> so a test can hand them progress directly, or attach the
// wheel and let the progress model run.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "player/Player.h"
#include "smashables/ISmashable.h"
#include "smashables/Smashable.h"
#include "smashables/SoundManager.h"
#include "support/EngineFixture.h"

namespace rollover::testing {

template <class K>
class Driven : public K {
public:
    void Feed(float progress, int index, Direction direction = Direction::right) {
        this->ProcessProgressChange(progress, index, direction);
    }
    void SetOwner(Player* wheel) { this->player = wheel; }
    [[nodiscard]] int Hp() const { return this->currentHp; }
};

struct SmashReceiver : Component, ISmashable {
    std::vector<std::pair<int, int>> reports;  // (beforeHp, currentHp)
    void SmashableDidSmash(Smashable&, int beforeHp, int currentHp) override {
        reports.emplace_back(beforeHp, currentHp);
    }
};

class KindsFixture : public EngineFixture {
protected:
    static constexpr int kClipsPerArray = 6;
    static constexpr int kEffects = 3;

    KindsFixture() {
        // Sounds are checked by what the sources play; no output device is needed.
        AudioSystem::Get(engine).SetDeviceAllowed(false);
        auto* bank = Object::Create("Sounds")->AddComponent<SoundManager>();
        const std::pair<SoundManager::Clips SoundManager::*, const char*> arrays[] = {
            {&SoundManager::plasticSound, "plastic"}, {&SoundManager::woodSound, "wood"},
            {&SoundManager::duckSound, "duck"},       {&SoundManager::fruitSound, "fruit"},
            {&SoundManager::stuckSound, "stuck"},     {&SoundManager::glassSound, "glass"},
            {&SoundManager::cartonSound, "carton"},   {&SoundManager::squizySound, "squizy"},
            {&SoundManager::colaSound, "cola"},       {&SoundManager::creamSound, "cream"}};
        for (const auto& [array, prefix] : arrays) {
            for (int i = 0; i < kClipsPerArray; ++i) {
                (bank->*array)
                    .push_back(std::make_shared<AudioClip>(prefix + std::to_string(i), 100,
                                                           std::vector<float>(100, 0.0f)));
            }
        }
        for (int k = 0; k < kEffects; ++k) {
            const std::string path = "Tests/Effect" + std::to_string(k);
            TemplateLibrary::Current().Define(path, {{"name", "Effect" + std::to_string(k)}});
            effects.push_back({path, TemplateLibrary::Current().Get(path)});
        }
        Object* wheelObject = Object::Create("Wheel");
        wheelObject->transform().SetPosition({0, 0, 100});
        wheelBody = wheelObject->AddComponent<Rigidbody>();
        wheelBody->SetUseGravity(false);
        wheel = wheelObject->AddComponent<Player>();
        receiver = Object::Create("Receiver")->AddComponent<SmashReceiver>();
    }

    // A kind on a new root object with an audio source, its effects anchored at the root.
    template <class K>
    Driven<K>* Make(const std::string& name, int hp = 1) {
        Object* root = Object::Create(name);
        root->AddComponent<AudioSource>();
        auto* kind = root->AddComponent<Driven<K>>();
        kind->hp = hp;
        kind->particles = effects;
        kind->particlePos.assign(effects.size(), Ref<Object>(root));
        kind->smashDelegate = static_cast<ISmashable*>(receiver);
        return kind;
    }
    // Runs the first frame and makes the parked wheel the owner.
    template <class K>
    void Begin(Driven<K>* kind) {
        Frames(1);
        kind->SetOwner(wheel);
    }

    static Object* Child(Object* parent, const std::string& name) {
        Object* o = Object::Create(name);
        o->transform().SetParent(&parent->transform(), false);
        return o;
    }
    // A kinematic piece with a box collider under `parent`.
    static Rigidbody* Piece(Object* parent, const std::string& name) {
        Object* o = Child(parent, name);
        o->AddComponent<BoxCollider>();
        auto* body = o->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        return body;
    }
    // A skinned box with one blend shape.
    static SkinnedMeshRenderer* Mesh(Object* on) {
        auto mesh = std::make_shared<rollover::Mesh>(shapes::Box());
        const auto n = static_cast<size_t>(mesh->vertexCount());
        mesh->AddBlendShape(
            {"Squash", std::vector<Vector3>(n, Vector3(0)), std::vector<Vector3>(n, Vector3(0))});
        auto* r = on->AddComponent<SkinnedMeshRenderer>();
        r->sharedMesh = mesh;
        return r;
    }

    // The clip `action` starts on `kind`'s audio source, or "" when it starts none.
    template <class F>
    std::string Heard(Component* kind, F&& action) {
        auto* source = kind->GetComponent<AudioSource>();
        source->Stop();
        action();
        return source->isPlaying() ? source->playingClip()->name() : "";
    }
    // Effect instances alive (or pending destruction this frame) named `name`.
    [[nodiscard]] int Effects(const std::string& name) const {
        int n = 0;
        engine.ForEachObject([&](Object* o) {
            n += (o->name() == name && !o->destroyPending()) ? 1 : 0;
            return true;
        });
        return n;
    }
    [[nodiscard]] static std::vector<std::pair<int, int>> Reports(
        std::initializer_list<std::pair<int, int>> list) {
        return list;
    }

    std::vector<TemplateRef> effects;
    Rigidbody* wheelBody = nullptr;
    Player* wheel = nullptr;
    SmashReceiver* receiver = nullptr;
};

}  // namespace rollover::testing
