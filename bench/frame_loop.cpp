// One frame of the loop with 10,000 objects, each carrying a component with Update and FixedUpdate.
#include <benchmark/benchmark.h>

#include "platform/loop/Engine.h"

namespace {

using namespace rollover;

// Times engine ticks over 10,000 objects under one parent. Each object's component moves itself in
// FixedUpdate and picks its direction in Update, turning back once travelled passes 100, so the
// values stay bounded however many iterations run.
class Mover : public Component {
public:
    float speed = 1.0f;
    float travelled = 0;
    void FixedUpdate() override { travelled += speed * Time::deltaTime(); }
    void Update() override { speed = travelled > 100.0f ? -1.0f : 1.0f; }
};

void BM_FrameWith10000Objects(benchmark::State& state) {
    Engine engine;
    engine.log().SetEchoToStderr(false, false);
    Object* level = Object::Create("Level");
    for (int i = 0; i < 10000; ++i) {
        Object* o = Object::Create("Smashable");
        o->transform().SetParent(&level->transform(), false);
        o->AddComponent<Mover>();
    }
    // Runs outside the timed loop, so first-frame work stays out of the result.
    engine.Tick(1.0 / 60.0);  // Start
    for (auto _ : state) {
        engine.Tick(1.0 / 60.0);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
