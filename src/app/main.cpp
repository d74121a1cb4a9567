// rollover: the game. See Options.h for the command line and Runner.h for what a run does.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"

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
