#pragma once
// A small level made in code for smashable tests: a level root, the person's wheel as its first
// child (so the wheel's direction is up to date before the objects read it), the scene's sound bank
// with one named clip per array slot, and helpers to add objects, move the wheel by hand and watch
// sounds, smash reports and effects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "levels/Level.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Transform.h"
#include "player/Player.h"
#include "smashables/ISmashable.h"
#include "smashables/Smashable.h"
#include "smashables/SoundManager.h"
#include "support/EngineFixture.h"

namespace rollover::testing {

// Records every smash report it receives.
struct SmashReports : Component, ISmashable {
    struct Report {
        Smashable* smashable;
        int beforeHp;
        int currentHp;
    };
    std::vector<Report> reports;
    void SmashableDidSmash(Smashable& smashable, int beforeHp, int currentHp) override {
        reports.push_back({&smashable, beforeHp, currentHp});
    }
};

// A mesh of one vertex with `shapes` blend shapes, enough for weights to be kept.
inline std::shared_ptr<Mesh> BlendShapeMesh(int shapes) {
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = {{0, 0, 0}};
    mesh->normals = {{0, 1, 0}};
    for (int i = 0; i < shapes; ++i) {
        mesh->AddBlendShape(BlendShape{"Shape" + std::to_string(i), {{0, -1, 0}}, {{0, 1, 0}}});
    }
    return mesh;
}

class SmashFixture : public EngineFixture {
protected:
    // Long enough that a clip is still playing when the next frame looks at it.
    static constexpr double kClipLength = 5.0;

    SmashFixture() {
        engine.trace().SetSink([this](const nlohmann::json& line) {
            if (line.value("event", "") == "smash") smashTrace.push_back(line);
        });

        root = Object::Create("Level");
        level = root->AddComponent<Level>();
        level->environment = Environment::None;
        level->leftBounds = 50;
        level->rightBounds = -50;
        wheel = AddWheel("Wheel", Player::Type::Player, kStartZ);
        level->player = wheel;
        reports = root->AddComponent<SmashReports>();

        Object* bank = Object::Create("Sounds");
        sounds = bank->AddComponent<SoundManager>();
        FillSounds(*sounds);

        TemplateLibrary::Current().Define("Effects/Splash", nlohmann::json{{"name", "Splash"}, {"tag", "Effect"}});
        TemplateLibrary::Current().Define("Effects/Drops", nlohmann::json{{"name", "Drops"}, {"tag", "Effect"}});
    }

    // Far from every object at the start, on the side the wheel comes from going right.
    static constexpr float kStartZ = 10.0f;

    Player* AddWheel(const std::string& name, Player::Type type, float z) {
        Object* o = Object::Create(name);
        o->SetTag(type == Player::Type::Player ? "Player" : "AIPlayer");
        o->transform().SetParent(&root->transform());
        o->transform().SetPosition({0, 0, z});
        auto* body = o->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        Player* p = o->AddComponent<Player>();
        p->rigidbody = body;
        p->type = type;
        // The computer's wheel is not the level's; it still needs one to track its direction.
        if (type == Player::Type::AI) p->level = level;
        return p;
    }

    // An object of kind T at world z under the level, with the given ranges, a mesh with `shapes`
    // blend shapes on its own object (none when 0) and an audio source.
    template <class T>
    T* Add(const std::string& name, float z, std::vector<SmashRange> ranges, int shapes = 1,
           Transform* parent = nullptr) {
        Object* o = Object::Create(name);
        o->transform().SetParent(parent ? parent : &root->transform());
        o->transform().SetPosition({0, 0, z});
        if (shapes > 0) o->AddComponent<SkinnedMeshRenderer>()->sharedMesh = BlendShapeMesh(shapes);
        o->AddComponent<AudioSource>()->playOnAwake = false;
        T* smashable = o->AddComponent<T>();
        smashable->ranges = std::move(ranges);
        // As a level mode does for the objects it spawns; the level redoes it for those present on
        // its own first frame.
        smashable->level = level;
        smashable->smashDelegate = static_cast<ISmashable*>(reports);
        return smashable;
    }

    // Gives the object two effects, anchored at children placed beside it.
    void GiveEffects(Smashable& smashable, int count = 2) {
        const char* paths[] = {"Effects/Splash", "Effects/Drops"};
        for (int k = 0; k < count; ++k) {
            TemplateRef ref;
            ref.path = paths[k];
            ref.value = TemplateLibrary::Current().Get(paths[k]);
            smashable.particles.push_back(ref);
            Object* anchor = Object::Create("Anchor" + std::to_string(k));
            anchor->transform().SetParent(&smashable.transform());
            anchor->transform().SetLocalPosition({0, 0.5f * static_cast<float>(k + 1), 0});
            smashable.particlePos.emplace_back(anchor);
        }
    }

    // Runs the first frame: the level wires its children, then every object binds its wheel.
    // Reports then go to `reports` instead of the level.
    void Begin() {
        Frames(1);
        for (Smashable* s : root->GetComponentsInChildren<Smashable>()) s->smashDelegate = static_cast<ISmashable*>(reports);
        SampleSounds();
    }

    // Puts the wheel (or `which`) at world z (and y) and runs one frame.
    void MoveTo(float z, float y = 0, Player* which = nullptr) {
        Player* w = which ? which : wheel;
        w->transform().SetPosition({0, y, z});
        Frames(1);
        SampleSounds();
    }
    // Steps the wheel so that an object at z = 0 sees each signed distance in turn.
    void PassThrough(const std::vector<float>& distances) {
        for (float d : distances) MoveTo(-d);
    }

    // The sounds started on every object since the last sample, as "<object>:<clip>". A clip that
    // starts again from the beginning counts as a new sound; of two sounds started in one frame on
    // one object only the newer is heard, and only that one is seen.
    void SampleSounds() {
        for (AudioSource* source : Object::FindObjectsOfType<AudioSource>()) {
            Seen& seen = lastSeen_[source];
            const AudioClip* clip = source->isPlaying() ? source->playingClip().get() : nullptr;
            const double time = source->time();
            if (clip && (clip != seen.clip || time < seen.time)) played.push_back(source->name() + ":" + clip->name());
            seen = {clip, time};
        }
    }
    // The sounds seen so far, then forgets them.
    std::vector<std::string> TakeSounds() { return std::exchange(played, {}); }

    // The effects alive now (spawned objects tagged "Effect").
    [[nodiscard]] std::vector<Object*> Effects() const { return Object::FindObjectsWithTag("Effect"); }

    Object* root = nullptr;
    Level* level = nullptr;
    Player* wheel = nullptr;
    SmashReports* reports = nullptr;
    SoundManager* sounds = nullptr;
    std::vector<nlohmann::json> smashTrace;
    std::vector<std::string> played;

private:
    static void FillSounds(SoundManager& bank) {
        const std::pair<SoundManager::Clips SoundManager::*, const char*> arrays[] = {
            {&SoundManager::plasticSound, "plastic"}, {&SoundManager::woodSound, "wood"},
            {&SoundManager::duckSound, "duck"},       {&SoundManager::fruitSound, "fruit"},
            {&SoundManager::stuckSound, "stuck"},     {&SoundManager::glassSound, "glass"},
            {&SoundManager::cartonSound, "carton"},   {&SoundManager::squizySound, "squizy"},
            {&SoundManager::colaSound, "cola"},       {&SoundManager::creamSound, "cream"},
        };
        for (const auto& [array, name] : arrays) {
            for (int i = 0; i < 5; ++i) {
                const int rate = 1000;
                auto clip = std::make_shared<AudioClip>(std::string(name) + std::to_string(i), rate,
                                                        std::vector<float>(static_cast<size_t>(kClipLength * rate), 0.0f));
                (bank.*array).push_back(clip);
            }
        }
    }

    struct Seen {
        const AudioClip* clip = nullptr;
        double time = 0;
    };
    std::unordered_map<AudioSource*, Seen> lastSeen_;
};

}  // namespace rollover::testing
