// rollover: the game. See Options.h for the command line and Runner.h for what a run does.
//
// In a browser the page owns the loop: the options come from the page's address, and the run goes
// one frame per animation frame once the data folder has been read in from the browser's storage.
// When the run ends (its frames done, the bot finished) the loop stops and the program exits with
// the run's status, leaving its last frame on the page.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/store/PreferenceStore.h"
#include "platform/web/Page.h"

namespace {

using namespace rollover;
using namespace rollover::app;

struct WebRun {
    Options options;
    std::unique_ptr<Runner> runner;
};

void End(int status) {
    emscripten_cancel_main_loop();
    emscripten_force_exit(status);
}

void Frame(void* arg) {
    auto& run = *static_cast<WebRun*>(arg);
    if (!run.runner) {
        if (!page::DataFolderReady()) return;
        run.runner = std::make_unique<Runner>(run.options);
        if (!run.runner->Start()) End(run.runner->Finish());
        return;
    }
    if (!run.runner->Step()) End(run.runner->Finish());
}

}  // namespace

int main() {
    auto* run = new WebRun;  // lives as long as the page: the loop outlives main
    std::vector<std::string> args;
    std::string error;
    if (!ArgumentsFromQuery(page::Query(), args, error) || !ParseOptions(args, run->options, error)) {
        std::fprintf(stderr, "rollover: %s\n", error.c_str());
        return 2;
    }
    if (run->options.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    // The bot's runs are tests and demonstrations: their trace goes to the console.
    if (run->options.bot && run->options.traceFile.empty()) run->options.traceFile = "-";
    page::MountDataFolder(DefaultDataDirectory().string());
    // The browser paces frames by its display; --max-fps runs them on timers instead (0: at once).
    emscripten_set_main_loop_arg(&Frame, run, 0, false);
    if (run->options.maxFps) {
        if (*run->options.maxFps == 0) {
            emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 0);
        } else {
            emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 1000 / *run->options.maxFps);
        }
    }
    emscripten_exit_with_live_runtime();
}

#else

int main(int argc, char** argv) {
    using namespace rollover::app;
    Options options;
    std::string error;
    if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "rollover: %s\n%s", error.c_str(), Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    return Run(options);
}

#endif
