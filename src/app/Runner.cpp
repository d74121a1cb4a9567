#include "app/Runner.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <utility>

#include "app/Bot.h"
#include "app/InputScript.h"
#include "app/demo/DemoComponents.h"
#include "core/GameTypes.h"
#include "core/LoadAsync.h"
#include "core/RequiredContent.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Instantiate.h"
#include "platform/content/SceneFiles.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/input/UiAutomation.h"
#include "platform/io/OutsideData.h"
#include "platform/loop/Engine.h"
#include "platform/loop/FramePacer.h"
#include "platform/loop/FrameReport.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/services/AdService.h"
#include "platform/services/Haptics.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRender.h"
#include "platform/web/Page.h"

#ifndef ROLLOVER_DEFAULT_CONTENT_DIR
#define ROLLOVER_DEFAULT_CONTENT_DIR "content"
#endif

namespace rollover::app {

namespace fs = std::filesystem;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
#ifdef __EMSCRIPTEN__
// In a browser the page owns the loop and paces the frames, the data folder is kept in the
// browser's storage, there is no thread to save on, and the last frame stays on the page.
constexpr bool kInBrowser = true;
#else
constexpr bool kInBrowser = false;
#endif
// Draw states the renderer warms per frame during the loading screen.
constexpr int kWarmUpPerFrame = 3;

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

// What happened in a frame, for the report's slowest frames: the level and the panels shown, and
// the frame's trace events other than the menu's and the wheel's own (the record of a tap's menu
// calls and of each change of direction), which are many and say little about time.
class FrameContext {
public:
    void Take(const nlohmann::json& line) {
        const std::string event = line.value("event", "");
        if (event == "menu" || event == "player") return;
        if (event == "level_loaded") level_ = line.value("template", "");
        std::string item = event;
        for (const char* key : {"panel", "template", "scene", "state", "kind"}) {
            auto it = line.find(key);
            if (it != line.end() && it->is_string()) item += " " + it->get<std::string>();
        }
        if (event == "panel") {
            const std::string panel = line.value("panel", "");
            const bool shown = line.value("shown", false);
            item += shown ? " shown" : " hidden";
            std::erase(panels_, panel);
            if (shown) panels_.push_back(panel);
            if (shown && panel == "MainMenuPanel") menuShown_ = true;
        }
        if (events_.size() < 12) events_.push_back(std::move(item));
    }
    void NextFrame() {
        events_.clear();
        menuShown_ = false;
    }
    // The main menu was shown in this frame.
    [[nodiscard]] bool menuShown() const { return menuShown_; }
    [[nodiscard]] std::string Describe() const {
        std::string out = level_.empty() ? "no level" : level_;
        out += "; panels:";
        for (const std::string& p : panels_) out += " " + p;
        if (!events_.empty()) {
            out += "; events:";
            for (const std::string& e : events_) out += " [" + e + "]";
        }
        return out;
    }

private:
    std::string level_;
    std::vector<std::string> panels_;
    std::vector<std::string> events_;
    bool menuShown_ = false;
};

double MillisecondsBetween(std::chrono::steady_clock::time_point from,
                           std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A folder made for this run under the system's temporary folder, removed with everything in it
// when the run ends. `path` is empty (and `error` says why) when it could not be made. In a browser
// it is made inside the data folder, so that its saves go to the browser's storage as a player's do
// (beside the player's own, never over them).
struct TemporaryFolder {
    fs::path path;
    std::string error;
    TemporaryFolder() {
        std::error_code ec;
        const fs::path parent = kInBrowser ? DefaultDataDirectory() : fs::temp_directory_path(ec);
        std::string pattern = (parent / "rollover-bot-XXXXXX").string();
        if (ec) {
            error = ec.message();
            return;
        }
        if (::mkdtemp(pattern.data()) == nullptr) {
            error = std::strerror(errno);
            return;
        }
        path = pattern;
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() { Remove(); }
    void Remove() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
        path.clear();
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
            case ScriptedEvent::Kind::PointerDown:
                input.InjectPointerDown(e.position);
                break;
            case ScriptedEvent::Kind::PointerMove:
                input.InjectPointerMove(e.position);
                break;
            case ScriptedEvent::Kind::PointerUp:
                if (e.hasPosition) {
                    input.InjectPointerUp(e.position);
                } else {
                    input.InjectPointerUp();
                }
                break;
            case ScriptedEvent::Kind::Touch:
                input.InjectTouch(e.finger, e.phase, e.position);
                break;
            case ScriptedEvent::Kind::Scroll:
                input.InjectScroll({0, e.scroll});
                break;
            case ScriptedEvent::Kind::Focus: {
                if (focused && !e.focus) {
                    if (auto* store = engine.Service<PreferenceStore>()) store->OnFocusLost();
                }
                focused = e.focus;
                break;
            }
            case ScriptedEvent::Kind::Tap: {
                const UiAutomation& ui = engine.State<UiAutomation>();
                const std::string where =
                    "input line " + std::to_string(e.line) + ": tap \"" + e.path + "\": ";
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
                    error =
                        where + "the press would reach \"" + (hit.empty() ? "nothing" : hit) + "\" instead";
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
    const std::string text =
        nlohmann::json{{"frame", engine.frameCount()}, {"t", engine.frameTime()}, {"scenes", scenes}}.dump(
            2) +
        "\n";
    std::string why;
    if (!WriteOutsideFile(file, text, why)) {
        error = "cannot write the dump to " + file + ": " + why;
        return false;
    }
    return true;
}

}  // namespace

struct Runner::State {
    explicit State(Options options) : o(std::move(options)) {}

    // Focus lost or given back: game time stands still and sound pauses while the game has no
    // focus, and the saves are written at once when it goes.
    void SetFocus(bool now) {
        if (focused && !now) {
            if (auto* s = engine->Service<PreferenceStore>()) s->OnFocusLost();
        }
        focused = now;
        AudioListener::SetPause(!focused);
    }
    bool Start();
    bool Step();
    // In a browser: the saves are copied to the browser's storage once written, and its problems
    // are told once.
    void KeepDataFolder();
    // The frame work of a run in a window (or a browser's canvas); false when the window closed.
    bool WindowFrame(FrameSplit& split, std::chrono::steady_clock::time_point start);

    const Options o;
    const std::chrono::steady_clock::time_point runStart = std::chrono::steady_clock::now();
    // The exit status of a run that failed before its ending.
    std::optional<int> failed;
    // The bot never plays on the player's own save: without a folder given it gets a fresh one
    // (made before the engine, so that it outlives every save).
    std::optional<TemporaryFolder> botFolder;
    std::unique_ptr<Engine> engine;
    fs::path dataDir;
    std::shared_ptr<PreferenceStore> store;
    BuildList build;
    std::shared_ptr<LocalAdService> ads;
    std::vector<ScriptedEvent> script;
    std::string error;
    // The window, or an offscreen surface when a headless run wants a screenshot.
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderSystem> renderer;
    FramePacer pacer;
    FrameReport stats;
    FrameContext context;
    long long frames = -1;
    long long frame = 0;
    size_t nextEvent = 0;
    std::vector<long long> pendingReleases;
    bool focused = true;
    std::unique_ptr<Bot> bot;
    bool screenshotFailed = false;
    bool screenshotTaken = false;
    bool warming = true;
    bool stillShown = false;  // the still game's frame is on screen
    std::optional<double> menuShownAfter;
    long long menuShownFrame = 0;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    uint64_t savesCopied = 0;  // the store's writes the browser's storage has been asked to copy
};

bool Runner::State::Start() {
    if (!o.headless && !kInBrowser) {
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        if ((!display || !*display) && (!wayland || !*wayland)) {
            failed = Fail(
                "no display to open a window on; run it under a virtual display (xvfb-run ./play) or "
                "headless (./play --headless --frames 600)");
            return false;
        }
    }

    if (o.bot && o.dataDir.empty()) {
        botFolder.emplace();
        if (botFolder->path.empty()) {
            failed = Fail("cannot make a temporary data folder for the bot: " + botFolder->error);
            return false;
        }
    }

    EngineOptions engineOptions;
    engineOptions.seed = o.seed;
    engineOptions.developerTools = o.editor;
    engine = std::make_unique<Engine>(engineOptions);
    engine->log().SetEchoToStderr(true, false);
    engine->State<Screen>() = Screen{o.width, o.height};
    // Headless runs keep sound timed in game time but never ask for an output device.
    if (o.headless) AudioSystem::Get(*engine).SetDeviceAllowed(false);

    ComponentRegistry& registry = Registry();
    demo::RegisterDemoTypes(registry);
    RegisterGameTypes(registry);

    if (!o.traceFile.empty() && !engine->trace().OpenFile(o.traceFile)) {
        failed = Fail("cannot write the trace to " + o.traceFile, 2);
        return false;
    }

    dataDir = botFolder ? botFolder->path : o.dataDir.empty() ? DefaultDataDirectory() : fs::path(o.dataDir);
    store = std::make_shared<PreferenceStore>(engine->log());
    if (!dataDir.empty()) store->Open(dataDir);
    store->SaveInBackground(!kInBrowser);  // no frame waits for the disk (a browser's is memory)
    engine->SetService<PreferenceStore>(store);
    // The haptic device is looked for now rather than at the first finish, where it would stall a frame.
    (void)HapticService::Current();

    TemplateLibrary& library = TemplateLibrary::Current();
    library.SetRoot(ContentDirectory(o));
    // A browser has no installed fonts: they are packed with the content, with their list.
    if (kInBrowser)
        engine->State<FontRequest>().listFile = (ContentDirectory(o) / "fonts" / "fonts.json").string();
    ContentError contentError;
    if (!LoadBuildList(library, engine->scenes(), build, contentError)) {
        failed = Fail(contentError.ToString());
        return false;
    }
    // The content the game loads by name later must be there now.
    int normalLevels = 0;
    for (const auto& file : build.scenes) {
        const int levelCount = LevelCountOfScene(library, file->path);
        if (levelCount < 0) continue;
        normalLevels = std::max(normalLevels, levelCount);
        if (levelCount > kMaxLevelTemplates) {
            failed = Fail(library.FileOf(file->path) + ": the GameManager's levelCount " +
                          std::to_string(levelCount) + " is more than " + std::to_string(kMaxLevelTemplates));
            return false;
        }
        const std::vector<std::string> missing = MissingResources(library, levelCount);
        if (missing.empty()) continue;
        std::string list;
        for (size_t i = 0; i < missing.size() && i < 5; ++i) list += (i ? ", " : "") + missing[i];
        if (missing.size() > 5) list += ", ...";
        failed =
            Fail("content is missing " + std::to_string(missing.size()) + " file(s) the game needs: " + list);
        return false;
    }
    if (o.botLevel && *o.botLevel >= normalLevels) {
        failed = Fail("--bot-level " + std::to_string(*o.botLevel) +
                          ": there is no such level (the levels are 0 to " +
                          std::to_string(normalLevels - 1) + ")",
                      2);
        return false;
    }
    // The local ad service answers from the data folder's script when there is one.
    ads = std::make_shared<LocalAdService>(*engine, Deployment::Current().localAds);
    if (!dataDir.empty()) ads->LoadScript(dataDir / "ad_script.json");
    engine->SetService<AdService>(ads);
    const std::string scene = o.scene.empty() ? build.start : o.scene;
    if (!engine->scenes().IsRegistered(scene)) {
        failed = Fail("unknown scene '" + scene + "' (not in scenes/build.json)", 2);
        return false;
    }

    if (!o.inputFile.empty() && !LoadInputScript(o.inputFile, script, error)) {
        failed = Fail(error);
        return false;
    }

    if (!o.headless || !o.screenshotFile.empty()) {
        window = std::make_unique<Window>();
        const bool opened = o.headless ? window->OpenOffscreen(o.width, o.height, error)
                                       : window->OpenWindow(o.width, o.height, o.fullscreen, error);
        if (!opened) {
            failed = Fail(error);
            return false;
        }
        renderer = std::make_unique<RenderSystem>(*window);
        if (!renderer->ok()) {
            failed = Fail("the renderer could not start: " + renderer->error());
            return false;
        }
        renderer->AddOverlay(100, [](Engine& e, int w, int h) { RenderUi(e, w, h); });
    }

    // A window is held to --max-fps by deadlines; by default to the display's refresh, through
    // vsync when the first frames show that it paces them, else by the pacer.
    if (window && !o.headless && !kInBrowser) {
        if (o.maxFps) {
            window->SetVsync(false);
            pacer.SetRate(*o.maxFps);
        } else {
            const int hz = window->refreshRate();
            pacer.SetRate(hz > 0 ? hz : 60, window->vsync());
        }
    }
    if (o.report) {
        engine->trace().SetSink([this](const nlohmann::json& line) { context.Take(line); });
    }

    engine->scenes().LoadScene(scene);
    // A bot given a level plays it out; other headless runs stop after ten seconds of game time.
    frames = o.frames.value_or(o.headless && !o.botLevel ? 600 : -1);
    if (o.bot)
        bot = std::make_unique<Bot>(
            *engine,
            BotOptions{.level = o.botLevel, .race = o.botRace, .arena = o.botArena, .chill = o.botChill});
#ifdef __EMSCRIPTEN__
    // A page sent to the background runs no frames: it pauses and saves inside the browser's event.
    page::WatchVisibility([this](bool hidden) {
        if (hidden) {
            SetFocus(false);
            KeepDataFolder();
            page::SyncDataFolder(true);
        } else if (window->hasFocus()) {
            SetFocus(true);
        }
    });
#endif
    last = std::chrono::steady_clock::now();
    return true;
}

void Runner::State::KeepDataFolder() {
#ifdef __EMSCRIPTEN__
    const uint64_t writes = store->writes();
    page::SyncDataFolder(writes != savesCopied);
    savesCopied = writes;
    if (const std::string problem = page::TakeStorageProblem(); !problem.empty())
        engine->log().Write(LogLevel::Warning, "Saves: " + problem);
#endif
}

bool Runner::State::WindowFrame(FrameSplit& split, std::chrono::steady_clock::time_point start) {
    const WindowEvents events = window->PumpEvents(*engine);
    if (events.quit) return false;
    if (events.focusLost || events.minimized) SetFocus(false);
    if ((events.focusGained || events.restored) && window->hasFocus() && !window->minimized()) SetFocus(true);
    const double real = std::chrono::duration<double>(start - last).count();
    last = start;
    // Game time stands still while the window has no focus; the clamp keeps a stall from
    // turning into a burst of catch-up steps.
    if (focused) engine->Tick(frame == 0 ? kFrameSeconds : real);
    const auto ticked = std::chrono::steady_clock::now();
    // While game time stands still nothing on screen can change: after one frame of the
    // still game, nothing is drawn until the desktop needs the window drawn again.
    const bool lastFrame = frames >= 0 && frame == frames - 1;
    if (focused) stillShown = false;
    const bool draw = !stillShown || events.exposed || events.resized || lastFrame;
    if (!focused && draw) stillShown = true;
    // From the second frame on, the driver's pipelines are built a few per frame while the
    // loading screen shows, so the menu and the first level find them ready.
    // The audio output opens with the first sound; where there is no sound server that
    // takes about a tenth of a second of trying, so it is opened on the loading screen
    // rather than behind the main menu.
    if (frame == 2) AudioSystem::Get(*engine).EnsureOutput();
    if (warming && frame > 0) {
        warming = renderer->WarmUp(kWarmUpPerFrame) > 0;
        engine->State<LoadingHold>().held = warming;
    }
    if (draw) {
        const double sinceStep = engine->frameTime() - engine->fixedTime();
        renderer->RenderFrame(*engine, static_cast<float>(std::clamp(sinceStep / kFixedDeltaTime, 0.0, 1.0)));
        if (lastFrame && !o.screenshotFile.empty()) {
            screenshotFailed = !renderer->SaveScreenshot(o.screenshotFile);
            screenshotTaken = true;
        }
    }
    const auto rendered = std::chrono::steady_clock::now();
    if (draw) renderer->Present();
    const auto swapped = std::chrono::steady_clock::now();
    split.waitMs = pacer.EndFrame() * 1000.0;
    // Vsync that does not pace the frames only adds waits of its own to the pacer's.
    if (window->vsync() && !pacer.probing() && !pacer.displayPaces()) window->SetVsync(false);
    if (o.report && draw) {
        const RenderStats& r = renderer->stats();
        stats.AddDrawn({r.drawCalls, r.batches, r.instances, r.triangles, r.culled});
    }
    split.logicMs = MillisecondsBetween(start, ticked);
    split.renderMs = MillisecondsBetween(ticked, rendered);
    split.swapMs = MillisecondsBetween(rendered, swapped);
    return true;
}

bool Runner::State::Step() {
    if (frames >= 0 && frame >= frames) return false;
    if (bot) {
        if (bot->finished()) return false;
        bot->BeforeFrame();
    }
    if (!ApplyScript(*engine, script, nextEvent, frame, pendingReleases, focused, error)) {
        failed = Fail(error);
        return false;
    }
    AudioListener::SetPause(!focused);
    const auto start = std::chrono::steady_clock::now();
    FrameSplit split;
    if (window && !o.headless) {
        if (!WindowFrame(split, start)) return false;
    } else {
        // Headless: a fixed 1/60 s per frame, as fast as it goes.
        if (focused) engine->Tick(kFrameSeconds);
        split.logicMs = MillisecondsBetween(start, std::chrono::steady_clock::now());
    }
    if (focused && o.report) {
        stats.Add(frame, split, [this] { return context.Describe(); });
    }
    // The first frame that shows the main menu has been swapped: from here it takes touches.
    if (o.report && context.menuShown() && !menuShownAfter) {
        menuShownAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
        menuShownFrame = frame;
    }
    context.NextFrame();
    KeepDataFolder();
    ++frame;
    return true;
}

Runner::Runner(Options options) : state_(std::make_unique<State>(std::move(options))) {}

Runner::~Runner() = default;

bool Runner::Start() {
    return state_->Start();
}

bool Runner::Step() {
    return !state_->failed && state_->Step();
}

int Runner::Finish() {
    State& s = *state_;
    if (s.failed) return *s.failed;
    if (!s.engine) return 1;  // never started
    const Options& o = s.o;
    Engine& engine = *s.engine;
    const bool drawn = s.renderer != nullptr;
    std::vector<std::string> coldStates;
    if (drawn && o.report) coldStates = s.renderer->ColdDrawStates();
    // Headless, and in a window closed before its last frame (or run without --frames), the
    // screenshot is of the frame the run ended on.
    if (s.renderer && !o.screenshotFile.empty() && !s.screenshotTaken) {
        s.renderer->RenderFrame(engine, 1.0f);
        s.screenshotFailed = !s.renderer->SaveScreenshot(o.screenshotFile);
    }

    int status = 0;
    if (s.screenshotFailed) status = Fail("cannot write the screenshot to " + o.screenshotFile);
    if (!o.dumpFile.empty() && !WriteDump(engine, o.dumpFile, s.error)) status = Fail(s.error);
    s.store->OnQuit();
    s.KeepDataFolder();
    engine.Quit();
#ifdef __EMSCRIPTEN__
    // A browser's run never ends its process, so the bot's folder goes now.
    if (s.botFolder) {
        s.botFolder->Remove();
        page::SyncDataFolder(true);
    }
#endif
    if (!kInBrowser) {
        if (s.renderer) ReleaseUiGraphics(engine);
        s.renderer.reset();
        s.window.reset();
    }
    if (!engine.trace().Close(s.error))
        status = Fail("cannot write the trace to " + o.traceFile + ": " + s.error);
    if (o.report) {
        if (s.menuShownAfter)
            std::printf("main menu shown after %.3f s (frame %lld)\n", *s.menuShownAfter, s.menuShownFrame);
        s.stats.Print(stdout);
        if (drawn) {
            std::printf("draw states met before the warm-up built them: %zu\n", coldStates.size());
            for (const std::string& c : coldStates) std::printf("  cold: %s\n", c.c_str());
        }
    }
    if (s.bot) {
        std::fputs(s.bot->Summary().c_str(), stdout);
        if (o.botLevel && !s.bot->finished())
            std::printf("bot: Level%d not finished after %lld frames\n", *o.botLevel, s.frames);
    }
    return status;
}

int Run(const Options& options) {
    Runner runner(options);
    if (runner.Start()) {
        while (runner.Step()) {
        }
    }
    return runner.Finish();
}

}  // namespace rollover::app
