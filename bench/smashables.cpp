// A level with 10,000 smashables spread along the track, most of them far from the wheel, which
// rocks back and forth through the few objects beside it. Measured: the progress model of every
// object for one frame (the game logic), and the whole engine frame around it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "levels/Level.h"
#include "platform/loop/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "player/Player.h"
#include "smashables/BlendShapeSmashable.h"

namespace {

using namespace rollover;

constexpr int kSmashables = 10000;
constexpr double kFrame = 1.0 / 60.0;

std::shared_ptr<Mesh> OneShapeMesh() {
    auto mesh = std::make_shared<Mesh>();
    mesh->positions = {{0, 0, 0}};
    mesh->normals = {{0, 1, 0}};
    mesh->AddBlendShape(BlendShape{"Squash", {{0, -1, 0}}, {{0, 1, 0}}});
    return mesh;
}

// The level, built once per benchmark run and ticked through its first frame.
struct SmashableLevel {
    Engine engine;
    Object* wheelObject = nullptr;
    std::vector<BlendShapeSmashable*> smashables;
    int frame = 0;

    SmashableLevel() {
        engine.log().SetEchoToStderr(false, false);
        Object* root = Object::Create("Level");
        Level* level = root->AddComponent<Level>();
        level->environment = Environment::None;
        level->leftBounds = 1e6f;
        level->rightBounds = -1e6f;

        wheelObject = Object::Create("Wheel");
        wheelObject->SetTag("Player");
        wheelObject->transform().SetParent(&root->transform());
        auto* body = wheelObject->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        Player* wheel = wheelObject->AddComponent<Player>();
        wheel->rigidbody = body;
        level->player = wheel;

        const std::shared_ptr<Mesh> mesh = OneShapeMesh();
        for (int i = 0; i < kSmashables; ++i) {
            Object* o = Object::Create("Smashable");
            o->transform().SetParent(&root->transform(), false);
            // Two units apart along the track: about three objects lie within reach of the wheel.
            o->transform().SetLocalPosition({0, 0, 2.0f * static_cast<float>(i)});
            o->AddComponent<SkinnedMeshRenderer>()->sharedMesh = mesh;
            auto* s = o->AddComponent<BlendShapeSmashable>();
            s->ranges = {{-1, 0}, {0, 1}};
            s->blendShapeData = {{0, 0, 50}, {0, 50, 100}};
            s->particleValue = 200;
            s->hp = 1000000;
            smashables.push_back(s);
        }
        wheelObject->transform().SetPosition({0, 0, kWheelZ});
        engine.Tick(kFrame);  // first frame: wiring and binding
    }

    // Rocks the wheel two units each way in 0.1 steps.
    void MoveWheel() {
        const int step = frame % 40 < 20 ? frame % 40 : 40 - frame % 40;
        wheelObject->transform().SetPosition({0, 0, kWheelZ - 0.1f * static_cast<float>(step)});
        ++frame;
    }

    static constexpr float kWheelZ = 5000;
};

void BM_ProgressModelWith10000Smashables(benchmark::State& state) {
    SmashableLevel level;
    for (auto _ : state) {
        level.MoveWheel();
        for (BlendShapeSmashable* s : level.smashables) s->Update();
    }
    state.SetItemsProcessed(state.iterations() * kSmashables);
}
BENCHMARK(BM_ProgressModelWith10000Smashables)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameWith10000Smashables(benchmark::State& state) {
    SmashableLevel level;
    for (auto _ : state) {
        level.MoveWheel();
        level.engine.Tick(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * kSmashables);
}
BENCHMARK(BM_EngineFrameWith10000Smashables)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
