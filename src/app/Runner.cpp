#include "app/Runner.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/InputScript.h"
#include "app/demo/DemoComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "core/GameTypes.h"
#include "platform/content/Instantiate.h"
#include "platform/content/SceneFiles.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/input/UiAutomation.h"
#include "platform/loop/Engine.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Screen.h"

#ifndef ROLLOVER_DEFAULT_CONTENT_DIR
#define ROLLOVER_DEFAULT_CONTENT_DIR "content"
#endif

namespace rollover::app {

namespace fs = std::filesystem;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

int Fail(const std::string& reason, int status = 1) {
    std::fprintf(stderr, "rollover: %s\n", reason.c_str());
    return status;
}

fs::path ContentDirectory(const Options& o) {
    if (!o.contentDir.empty()) return o.contentDir;
    std::error_code ec;
    if (fs::is_regular_file("content/scenes/build.json", ec)) return "content";
    return ROLLOVER_DEFAULT_CONTENT_DIR;
}

struct FrameStats {
    std::vector<double> milliseconds;

    void Print(long long frames) const {
        std::vector<double> sorted = milliseconds;
        std::sort(sorted.begin(), sorted.end());
        auto at = [&](double q) {
            if (sorted.empty()) return 0.0;
            return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * static_cast<double>(sorted.size())))];
        };
        double sum = 0;
        for (double v : sorted) sum += v;
        struct rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("frames: %lld\n", frames);
        std::printf("frame ms: mean %.3f, p50 %.3f, p95 %.3f, max %.3f\n",
                    sorted.empty() ? 0.0 : sum / static_cast<double>(sorted.size()), at(0.5), at(0.95),
                    sorted.empty() ? 0.0 : sorted.back());
        std::printf("peak memory: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    }
};

// Turns the script's events of one frame into injected input. False with the reason when a tap
// cannot be made.
bool ApplyScript(Engine& engine, const std::vector<ScriptedEvent>& script, size_t& next, long long frame,
                 std::vector<long long>& pendingReleases, bool& focused, std::string& error) {
    Input& input = engine.input();
    for (auto it = pendingReleases.begin(); it != pendingReleases.end();) {
        if (*it == frame) {
            input.InjectPointerUp();
            it = pendingReleases.erase(it);
        } else {
            ++it;
        }
    }
    for (; next < script.size() && script[next].frame == frame; ++next) {
        const ScriptedEvent& e = script[next];
        switch (e.kind) {
            case ScriptedEvent::Kind::PointerDown: input.InjectPointerDown(e.position); break;
            case ScriptedEvent::Kind::PointerMove: input.InjectPointerMove(e.position); break;
            case ScriptedEvent::Kind::PointerUp:
                if (e.hasPosition) {
                    input.InjectPointerUp(e.position);
                } else {
                    input.InjectPointerUp();
                }
                break;
            case ScriptedEvent::Kind::Touch: input.InjectTouch(e.finger, e.phase, e.position); break;
            case ScriptedEvent::Kind::Scroll: input.InjectScroll({0, e.scroll}); break;
            case ScriptedEvent::Kind::Focus: {
                if (focused && !e.focus) {
                    if (auto* store = engine.Service<PreferenceStore>()) store->OnFocusLost();
                }
                focused = e.focus;
                AudioListener::SetPause(!focused);
                break;
            }
            case ScriptedEvent::Kind::Tap: {
                const UiAutomation& ui = engine.State<UiAutomation>();
                const std::string where = "input line " + std::to_string(e.line) + ": tap \"" + e.path + "\": ";
                if (!ui.locate) {
                    error = where + "there is no UI canvas";
                    return false;
                }
                Vector2 centre;
                std::string why;
                if (!ui.locate(e.path, centre, why)) {
                    error = where + why;
                    return false;
                }
                const std::string hit = ui.hitPath ? ui.hitPath(centre) : e.path;
                if (hit != e.path) {
                    error = where + "the press would reach \"" + (hit.empty() ? "nothing" : hit) + "\" instead";
                    return false;
                }
                input.InjectPointerDown(centre);
                pendingReleases.push_back(frame + 1);
                break;
            }
        }
    }
    return true;
}

bool WriteDump(Engine& engine, const std::string& file, std::string& error) {
    nlohmann::json scenes = nlohmann::json::array();
    for (Scene* s : engine.scenes().AllScenes()) scenes.push_back(DumpScene(*s));
    std::ofstream out(file);
    if (!out) {
        error = "cannot write the dump to " + file;
        return false;
    }
    out << nlohmann::json{{"frame", engine.frameCount()}, {"t", engine.frameTime()}, {"scenes", scenes}}.dump(2) << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int Run(const Options& o) {
    if (!o.headless) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((!display || !*display) && (!wayland || !*wayland)) {
            return Fail("no display to open a window on; run it under a virtual display (xvfb-run ./play) or "
                        "headless (./play --headless --frames 600)");
        }
        return Fail("the desktop window is not part of this build yet; run with --headless");
    }

    EngineOptions engineOptions;
    engineOptions.seed = o.seed;
    Engine engine(engineOptions);
    engine.log().SetEchoToStderr(true, false);
    engine.State<Screen>() = Screen{o.width, o.height};
    // Headless runs keep sound timed in game time but never ask for an output device.
    if (o.headless) AudioSystem::Get(engine).SetDeviceAllowed(false);

    ComponentRegistry& registry = Registry();
    demo::RegisterDemoTypes(registry);
    RegisterGameTypes(registry);

    if (!o.traceFile.empty() && !engine.trace().OpenFile(o.traceFile)) {
        return Fail("cannot write the trace to " + o.traceFile, 2);
    }

    const fs::path dataDir = o.dataDir.empty() ? DefaultDataDirectory() : fs::path(o.dataDir);
    auto store = std::make_shared<PreferenceStore>(engine.log());
    if (!dataDir.empty()) store->Open(dataDir);
    engine.SetService<PreferenceStore>(store);
    engine.AddPhaseHook(FramePhase::EndOfFrame, [&engine, store] { store->EndOfFrame(engine.frameTime()); });

    TemplateLibrary& library = TemplateLibrary::Current();
    library.SetRoot(ContentDirectory(o));
    BuildList build;
    ContentError contentError;
    if (!LoadBuildList(library, engine.scenes(), build, contentError)) return Fail(contentError.ToString());
    const std::string scene = o.scene.empty() ? build.start : o.scene;
    if (!engine.scenes().IsRegistered(scene)) return Fail("unknown scene '" + scene + "' (not in scenes/build.json)", 2);

    std::vector<ScriptedEvent> script;
    std::string error;
    if (!o.inputFile.empty() && !LoadInputScript(o.inputFile, script, error)) return Fail(error);

    engine.scenes().LoadScene(scene);
    const long long frames = o.frames.value_or(600);
    FrameStats stats;
    stats.milliseconds.reserve(static_cast<size_t>(std::min<long long>(frames, 1 << 20)));
    size_t nextEvent = 0;
    std::vector<long long> pendingReleases;
    bool focused = true;
    for (long long frame = 0; frame < frames; ++frame) {
        if (!ApplyScript(engine, script, nextEvent, frame, pendingReleases, focused, error)) return Fail(error);
        // Game time stands still while the game has no focus.
        if (!focused) continue;
        const auto start = std::chrono::steady_clock::now();
        engine.Tick(kFrameSeconds);
        stats.milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }

    int status = 0;
    if (!o.dumpFile.empty() && !WriteDump(engine, o.dumpFile, error)) status = Fail(error);
    store->OnQuit();
    engine.Quit();
    engine.trace().Flush();
    if (o.report) stats.Print(frames);
    return status;
}

}  // namespace rollover::app
