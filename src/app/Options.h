#pragma once
// Command-line options of the rollover program.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rollover::app {

struct Options {
    bool headless = false;
    bool fullscreen = false;
    bool bot = false;
    // --bot-level N: the bot opens normal level N, plays it and ends the run (implies --bot).
    std::optional<int> botLevel;
    // --bot-race N: the bot opens race template N behind its offer, accepts it, races and ends the
    // run (implies --bot).
    std::optional<int> botRace;
    // --bot-arena N: the bot opens arena N behind its offer, accepts it, plays it and ends the run.
    std::optional<int> botArena;
    // --bot-chill N: the bot opens the chill run from the main menu, passes N pit stops (taking
    // or refusing each reward) and ends the run with the back button.
    std::optional<int> botChill;
    bool report = false;
    // --max-fps N: frames per second a window is held to (0: no limit). Without it: the display's
    // refresh through vsync where the driver has it, else 60.
    std::optional<int> maxFps;
    // A developer's run: the game HUD shows the editor build panel's button.
    bool editor = false;
    // Stop after this many frames. Without it: headless, 600 frames, or with --bot-level until the
    // bot is done with its level; in a window, until closed.
    std::optional<long long> frames;
    int width = 540;
    int height = 960;
    unsigned long long seed = 0x5eed;
    bool seedGiven = false;
    std::string scene;    // empty: the build list's start scene
    std::string dataDir;  // empty: the player's folder, or a fresh temporary one for the bot
    std::string contentDir;
    std::string traceFile;  // "-": each line on standard output after "trace "
    std::string inputFile;
    std::string dumpFile;
    std::string screenshotFile;
    bool help = false;
};

// Parses argv; false with a one-line reason on a bad option.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
[[nodiscard]] std::string Usage();
// The arguments a page's address gives, for ParseOptions: "?bot=1&frames=3600&bot-level=2" gives
// --bot --frames 3600 --bot-level 2. A switch is on as `name`, `name=1` or `name=true` and off as
// `name=0` or `name=false`; `trace` is a switch that traces to standard output (--trace -). Names
// and values are unescaped ("+" and "%20" are spaces). Options naming files or folders are refused,
// since a link must never choose what the game reads or writes. False with a one-line reason.
bool ArgumentsFromQuery(std::string_view query, std::vector<std::string>& args, std::string& error);

}  // namespace rollover::app
