/*
 * Turns command-line arguments, or the query of a page's address, into settings for a run.
 * ParseOptions walks the arguments once: switches are found in a table and set a bool, while other
 * options take the next argument as their value, with numbers checked for range before they are
 * stored. ArgumentsFromQuery only builds an argument list of the same form, so values from an
 * address still need ParseOptions to check them. Both stop at the first bad item with a reason,
 * leaving what was stored before it in place.
 */
#include "app/Options.h"

#include <array>
#include <charconv>

namespace rollover::app {

namespace {
// The whole text must be the number: from_chars stops at the x of "12x", short of the end, and the
// result is false. Empty text, a leading space or plus sign and a number beyond long long fail
// too. A minus sign is accepted, so callers check the lower bound themselves.
bool ParseNumber(const std::string& text, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

// The options that take no value.
struct Switch {
    std::string_view name;
    // A pointer to member rather than an address, so the constant table works for whichever
    // Options object is being filled.
    bool Options::*member;
};
constexpr std::array<Switch, 6> kSwitches{{
    {"--headless", &Options::headless},
    {"--fullscreen", &Options::fullscreen},
    {"--bot", &Options::bot},
    {"--report", &Options::report},
    {"--editor", &Options::editor},
    {"--help", &Options::help},
}};

// Null means that the name is not a switch. ParseOptions then tries the options with values, and
// ArgumentsFromQuery passes the name on unjudged.
const Switch* FindSwitch(std::string_view name) {
    for (const Switch& s : kSwitches) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// Options that name files or folders: a link must never choose where the game reads or writes.
constexpr std::array<std::string_view, 6> kNotInAddress{"--data-dir", "--content-dir", "--input",
                                                        "--dump",     "--screenshot",  "--headless"};

// Returns 0 to 15, or -1 for a character that is no hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes the address's escapes: "+" is a space, "%2F" a byte. False on a broken escape.
bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] != '%') {
            out += text[i];
        } else {
            // An escape needs two characters after the percent sign. A failed first digit makes
            // low -1 as well, without reading further, so the one test below covers a cut-off
            // escape and both bad digits. For "%2F" high is 2 and low is 15, giving 2 * 16 + 15 =
            // 47, the slash.
            const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
            const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
            if (low < 0) return false;
            out += static_cast<char>(high * 16 + low);
            // Skips the two digits; the loop's own step skips the percent sign.
            i += 2;
        }
    }
    return true;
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
        // Moves i onto the value so that the loop does not read it as an option. The next argument
        // is taken whatever it looks like, even with leading dashes. The reference a still names
        // the option afterwards, which the error messages rely on.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        std::string v;
        if (const Switch* s = FindSwitch(a == "-h" ? "--help" : a)) {
            out.*(s->member) = true;
        } else if (a == "--frames") {
            long long n = 0;
            if (!value(v)) return false;
            // Zero is allowed: the runner then stops before its first frame.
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
            // Splits at the first x, so "540x960" gives 540 and 960. In "10x20x30" the second part
            // is "20x30", which ParseNumber rejects.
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
            // Negative numbers are refused before the cast below, which would wrap them to huge
            // unsigned seeds.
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
            // The upper bound also keeps the value within int for the cast below.
            if (!ParseNumber(v, n) || n < 0 || n > 1000000) {
                error = a +
                        (race    ? " needs a race template index"
                         : arena ? " needs an arena index"
                                 : " needs a level index") +
                        " (0 and up), not '" + v + "'";
                return false;
            }
            // Naming a target implies the bot. The three fields have the same type, so the
            // conditional below yields the field itself and the assignment lands in out.
            out.bot = true;
            (race ? out.botRace : arena ? out.botArena : out.botLevel) = static_cast<int>(n);
        } else if (a == "--bot-chill") {
            // Pit stops for the bot to pass on a chill run before it leaves through the back button.
            long long n = 0;
            if (!value(v)) return false;
            // Starts at 1, unlike the template indices above, because this is a count of stops to
            // pass.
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
            // An empty dataDir stands for "not given" in Options, so an explicit empty name would
            // quietly select the default folder.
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

bool ArgumentsFromQuery(std::string_view query, std::vector<std::string>& args, std::string& error) {
    args.clear();
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        const size_t amp = query.find('&');
        // Without a further & amp is npos, and substr takes all that is left.
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        // Allows doubled, leading and trailing & signs.
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        std::string name, value;
        // The query is split before anything is unescaped, so "%26" and "%3D" in a value stay
        // data. Only the first = separates: "scene=a=b" has the value "a=b".
        if (!Unescape(pair.substr(0, eq), name) ||
            (eq != std::string_view::npos && !Unescape(pair.substr(eq + 1), value))) {
            error = "the address has a broken escape in '" + std::string(pair) + "'";
            return false;
        }
        const std::string option = "--" + name;
        // Compared after unescaping, so "data%2Ddir" is refused like "data-dir".
        for (std::string_view refused : kNotInAddress) {
            if (option == refused) {
                error = option + " cannot be given in the page's address";
                return false;
            }
        }
        // A switch is on as `name`, `name=1` or `name=true`, off as `name=0` or `name=false`; the
        // trace is a switch here too, and goes to the console.
        const bool isSwitch = FindSwitch(option) != nullptr || option == "--trace";
        if (!isSwitch) {
            args.push_back(option);
            // "name=" passes on an empty value, while a bare "name" passes on none.
            if (eq != std::string_view::npos) args.push_back(value);
            continue;
        }
        // Nothing needs to be passed on for off, as the switches start out false and the trace
        // file empty.
        if (value == "0" || value == "false") continue;
        if (!value.empty() && value != "1" && value != "true") {
            error = option + " is a switch: give " + name + ", " + name + "=1 or " + name + "=0, not '" +
                    value + "'";
            return false;
        }
        args.push_back(option);
        // ParseOptions knows --trace as an option with a value, so the switch form supplies the
        // "-" that means standard output.
        if (option == "--trace") args.emplace_back("-");
    }
    return true;
}

}  // namespace rollover::app
