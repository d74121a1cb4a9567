// The options of a page's address become the command line's arguments, and give its errors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace rollover::app {
namespace {

// Joins with single spaces, so an argument that itself holds a space looks like two: the scene "Ui
// Preview" is one argument in the vector.
std::string Joined(const std::vector<std::string>& args) {
    std::string out;
    for (const std::string& a : args) out += (out.empty() ? "" : " ") + a;
    return out;
}

// The cases cover switches and values. A switch given bare, as 1 or as true becomes the bare
// option, while 0 or false adds nothing. trace=1 becomes "--trace -". In values a plus sign is a
// space and %50 is the letter P, and the empty pair between two ampersands is skipped.
TEST(OptionsTest, AddressGivesTheCommandLinesArguments) {
    const struct {
        const char* query;
        const char* args;
    } cases[] = {
        {"?bot=1&frames=3600&bot-level=2", "--bot --frames 3600 --bot-level 2"},
        {"bot&report=true&editor=0&bot=false", "--bot --report"},
        {"?trace=1&seed=7", "--trace - --seed 7"},
        {"?scene=Ui+Preview&&scene=Level%50review", "--scene Ui Preview --scene LevelPreview"},
        {"", ""},
        {"?", ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args;
        std::string error;
        ASSERT_TRUE(ArgumentsFromQuery(c.query, args, error)) << c.query << ": " << error;
        EXPECT_EQ(Joined(args), c.args) << c.query;
    }
}

// Refusals may come from turning the address into arguments or from parsing those arguments, and
// the caller sees one error text either way. For example, %4 lacks its second hex digit, so it
// cannot be decoded.
TEST(OptionsTest, BadAddressesAreRefusedWithTheCommandLinesErrors) {
    const struct {
        const char* query;
        const char* error;
    } cases[] = {
        {"?frames=ten", "--frames needs a whole number of frames, not 'ten'"},
        {"?frames", "--frames needs a value"},
        {"?bot-level=-1", "--bot-level needs a level index (0 and up), not '-1'"},
        {"?fly=1", "unknown option '--fly'"},
        {"?bot=yes", "--bot is a switch: give bot, bot=1 or bot=0, not 'yes'"},
        {"?scene=%4", "the address has a broken escape in 'scene=%4'"},
        // A link never chooses what the game reads or writes.
        {"?data-dir=/content", "--data-dir cannot be given in the page's address"},
        {"?bot=1&dump=/data/prefs.json", "--dump cannot be given in the page's address"},
        {"?screenshot=x.png", "--screenshot cannot be given in the page's address"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args;
        std::string error;
        Options options;
        // The second step runs only if the first succeeds, so an error from the address is not
        // overwritten by the parser. Arguments, options and error are fresh for each case, so no
        // text carries over from the one before.
        const bool ok = ArgumentsFromQuery(c.query, args, error) && ParseOptions(args, options, error);
        EXPECT_FALSE(ok) << c.query;
        EXPECT_EQ(error, c.error) << c.query;
    }
}

}  // namespace
}  // namespace rollover::app
