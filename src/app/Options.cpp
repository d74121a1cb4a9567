#include "app/Options.h"

#include <charconv>

namespace rollover::app {

namespace {
bool ParseNumber(const std::string& text, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}
}  // namespace

std::string Usage() {
    return "usage: rollover [--headless] [--frames N] [--size WxH] [--fullscreen] [--scene NAME]\n"
           "                [--data-dir DIR] [--content-dir DIR] [--seed N] [--bot] [--bot-level N]\n"
           "                [--bot-race N] [--bot-arena N] [--bot-chill N] [--trace FILE] [--input FILE] "
           "[--dump FILE]\n"
           "                [--screenshot FILE.png] [--report] [--editor]\n"
           "                [--max-fps N]\n";
}

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--bot") {
            out.bot = true;
        } else if (a == "--report") {
            out.report = true;
        } else if (a == "--editor") {
            out.editor = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v)) return false;
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames needs a whole number of frames, not '" + v + "'";
                return false;
            }
            out.frames = n;
        } else if (a == "--max-fps") {
            long long n = 0;
            if (!value(v)) return false;
            if (!ParseNumber(v, n) || n < 0 || n > 1000) {
                error = "--max-fps needs frames per second from 0 (no limit) to 1000, not '" + v + "'";
                return false;
            }
            out.maxFps = static_cast<int>(n);
        } else if (a == "--size") {
            if (!value(v)) return false;
            const size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) ||
                !ParseNumber(v.substr(x + 1), h) || w < 16 || h < 16 || w > 8192 || h > 8192) {
                error = "--size needs WIDTHxHEIGHT in pixels (16 to 8192), not '" + v + "'";
                return false;
            }
            out.width = static_cast<int>(w);
            out.height = static_cast<int>(h);
        } else if (a == "--seed") {
            long long n = 0;
            if (!value(v)) return false;
            if (!ParseNumber(v, n) || n < 0) {
                error = "--seed needs a whole number, not '" + v + "'";
                return false;
            }
            out.seed = static_cast<unsigned long long>(n);
            out.seedGiven = true;
        } else if (a == "--bot-level" || a == "--bot-race" || a == "--bot-arena") {
            // A template index for the bot to open: a normal level, a race or an arena.
            const bool arena = a == "--bot-arena";
            long long n = 0;
            if (!value(v)) return false;
            const bool race = a == "--bot-race";
            if (!ParseNumber(v, n) || n < 0 || n > 1000000) {
                error = a +
                        (race    ? " needs a race template index"
                         : arena ? " needs an arena index"
                                 : " needs a level index") +
                        " (0 and up), not '" + v + "'";
                return false;
            }
            out.bot = true;
            (race ? out.botRace : arena ? out.botArena : out.botLevel) = static_cast<int>(n);
        } else if (a == "--bot-chill") {
            // Pit stops for the bot to pass on a chill run before it leaves through the back button.
            long long n = 0;
            if (!value(v)) return false;
            if (!ParseNumber(v, n) || n < 1 || n > 1000000) {
                error = "--bot-chill needs a number of pit stops (1 and up), not '" + v + "'";
                return false;
            }
            out.bot = true;
            out.botChill = static_cast<int>(n);
        } else if (a == "--scene") {
            if (!value(out.scene)) return false;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
            if (out.dataDir.empty()) {
                error = "--data-dir needs a folder, not an empty name";
                return false;
            }
        } else if (a == "--content-dir") {
            if (!value(out.contentDir)) return false;
        } else if (a == "--trace") {
            if (!value(out.traceFile)) return false;
        } else if (a == "--input") {
            if (!value(out.inputFile)) return false;
        } else if (a == "--dump") {
            if (!value(out.dumpFile)) return false;
        } else if (a == "--screenshot") {
            if (!value(out.screenshotFile)) return false;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace rollover::app
