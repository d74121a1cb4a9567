// Instantiating a 200-object template (a level's worth of objects) and destroying it again.
#include <benchmark/benchmark.h>

#include "app/demo/DemoComponents.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"

namespace {

using namespace rollover;

// Times Instantiate on a template of 199 children under one root, 200 objects in all. The
// component types are registered first, because the children name theirs as a string, and the
// template is looked up once before the loop.
void BM_Instantiate200Objects(benchmark::State& state) {
    Engine engine;
    engine.log().SetEchoToStderr(false, false);
    demo::RegisterDemoTypes(Registry());
    json children = json::array();
    for (int i = 0; i < 199; ++i) {
        children.push_back(
            {{"name", "Piece" + std::to_string(i)},
             {"position", {i * 0.5, 0, 0}},
             {"components", json::array({{{"type", "DemoSpinner"}, {"degreesPerSecond", 10 + i}}})}});
    }
    TemplateLibrary& library = TemplateLibrary::Current();
    library.Define("Bench/Level", {{"name", "Level"}, {"children", children}});
    auto t = library.Get("Bench/Level");
    for (auto _ : state) {
        Object* level = Instantiate(*t);
        benchmark::DoNotOptimize(level);
        // Destroying the level and ticking once happen with the clock stopped, so levels do not
        // pile up between iterations and only Instantiate is timed.
        state.PauseTiming();
        Object::Destroy(level);
        engine.Tick(1.0 / 60.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Instantiate200Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
