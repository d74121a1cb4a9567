/*
 * Turns a script of JSON lines into input events sorted by frame, the order in which the runner's
 * ApplyScript walks them with a single forward index. LoadInputScript fetches the text and
 * ParseInputScript checks it line by line, stopping at the first bad line with its file and number
 * in the error. Events are appended to the caller's vector, and the final sort covers that whole
 * vector.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/io/OutsideData.h"

namespace rollover::app {

using nlohmann::json;

namespace {
// Built from the same constant that readPosition checks, so the message follows the limit when it
// changes.
const std::string kNeedsPosition = "needs numbers \"x\" and \"y\" (pixels, at most " +
                                   std::to_string(static_cast<int>(Input::kMaxCoordinate)) +
                                   " from the origin)";
constexpr int kMaxScrollSteps = 1000;
}  // namespace

bool LoadInputScript(const std::string& file, std::vector<ScriptedEvent>& out, std::string& error) {
    std::string text, why;
    const ReadStatus read = ReadOutsideFile(file, text, why);
    if (read != ReadStatus::Ok) {
        error = file + ": cannot read the input script: it " +
                (read == ReadStatus::Missing ? "does not exist" : why);
        return false;
    }
    return ParseInputScript(text, file, out, error);
}

bool ParseInputScript(const std::string& text, const std::string& file, std::vector<ScriptedEvent>& out,
                      std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // The line is counted before this skip, so numbers in errors match the file. getline
        // leaves the carriage return of a CRLF line in place, hence \r among the blanks.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto fail = [&](const std::string& why) {
            error = file + ":" + std::to_string(number) + ": " + why;
            return false;
        };
        json j;
        std::string why;
        if (!ParseOutsideJson(line, j, why)) return fail(why);
        if (!j.is_object()) return fail("not a JSON object");
        // The key is tested first because operator[] on a non-const json would insert it. A
        // negative frame must not get through: ApplyScript passes an event only when its frame
        // equals the current one, counted from 0, so it would hold up everything sorted behind it.
        if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<long long>() < 0) {
            return fail("needs \"frame\": a frame number from 0");
        }
        ScriptedEvent e{};
        e.frame = j["frame"].get<long long>();
        // Kept for problems found only during the run, such as a tap whose target is not there.
        e.line = number;
        auto readPosition = [&](bool required) {
            const bool has = j.contains("x") || j.contains("y");
            // Without either coordinate the result depends on whether a position is required; with
            // just one of them the line is bad in both cases.
            if (!has) return !required;
            if (!j.contains("x") || !j.contains("y") || !j["x"].is_number() || !j["y"].is_number())
                return false;
            // Read in double first: a float conversion of 1e39 is undefined, not infinite.
            const double x = j["x"].get<double>(), y = j["y"].get<double>();
            if (std::abs(x) > Input::kMaxCoordinate || std::abs(y) > Input::kMaxCoordinate) return false;
            e.position = {static_cast<float>(x), static_cast<float>(y)};
            e.hasPosition = true;
            return true;
        };
        // The first key found in this chain decides the kind; a line that also holds a later key
        // has that one ignored.
        if (j.contains("pointer")) {
            // A value that is not a string becomes empty text and so ends in the same message as
            // an unknown word.
            const std::string p = j["pointer"].is_string() ? j["pointer"].get<std::string>() : "";
            if (p == "down") {
                e.kind = ScriptedEvent::Kind::PointerDown;
            } else if (p == "move") {
                e.kind = ScriptedEvent::Kind::PointerMove;
            } else if (p == "up") {
                e.kind = ScriptedEvent::Kind::PointerUp;
            } else {
                return fail("\"pointer\" must be \"down\", \"move\" or \"up\"");
            }
            // Only a release may leave the position out; hasPosition then stays false and
            // ApplyScript releases without one.
            if (!readPosition(e.kind != ScriptedEvent::Kind::PointerUp)) return fail(kNeedsPosition);
        } else if (j.contains("touch")) {
            const std::string p = j["touch"].is_string() ? j["touch"].get<std::string>() : "";
            e.kind = ScriptedEvent::Kind::Touch;
            if (p == "began") {
                e.phase = TouchPhase::Began;
            } else if (p == "moved") {
                e.phase = TouchPhase::Moved;
            } else if (p == "ended") {
                e.phase = TouchPhase::Ended;
            } else {
                return fail("\"touch\" must be \"began\", \"moved\" or \"ended\"");
            }
            if (!j.contains("finger") || !j["finger"].is_number_integer())
                return fail("a touch needs \"finger\"");
            e.finger = j["finger"].get<int>();
            if (!readPosition(true)) return fail(kNeedsPosition);
        } else if (j.contains("scroll")) {
            // The type is tested before get, which throws on a value that is not a number.
            if (!j["scroll"].is_number() || std::abs(j["scroll"].get<double>()) > kMaxScrollSteps)
                return fail("\"scroll\" needs a number of steps (at most " + std::to_string(kMaxScrollSteps) +
                            ")");
            e.kind = ScriptedEvent::Kind::Scroll;
            e.scroll = j["scroll"].get<float>();
        } else if (j.contains("tap")) {
            if (!j["tap"].is_string() || j["tap"].get<std::string>().empty())
                return fail("\"tap\" needs a UI path");
            // The path is only stored here. ApplyScript looks it up on the event's own frame,
            // since the UI it names depends on what is shown then.
            e.kind = ScriptedEvent::Kind::Tap;
            e.path = j["tap"].get<std::string>();
        } else if (j.contains("focus")) {
            if (!j["focus"].is_boolean()) return fail("\"focus\" needs true or false");
            e.kind = ScriptedEvent::Kind::Focus;
            e.focus = j["focus"].get<bool>();
        } else {
            return fail("unknown event (pointer, touch, scroll, tap or focus)");
        }
        out.push_back(e);
    }
    // Lines may stand in any order: frames 30, 10, 30 become 10, 30, 30. The sort is stable so
    // that events of one frame keep their order in the file, such as a press before its release.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    return true;
}

}  // namespace rollover::app
