// tiptoe: the game. The command line is described in docs/scripting.md.
#include <cstdio>
#include <string_view>
#include <vector>

#include "game/app/App.h"
#include "game/app/CommandLine.h"
#if defined(__EMSCRIPTEN__)
#include "game/app/web/BrowserApp.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    CommandLine options;
    std::string error;
    if (!ParseCommandLine(args, options, error)) {
        std::fprintf(stderr, "tiptoe: %s\n(tiptoe --help lists the options)\n", error.c_str());
        return EXIT_BAD_ARGUMENTS;
    }
    if (options.help) {
        std::fputs(CommandLineUsage().c_str(), stdout);
        return EXIT_DONE;
    }
#if defined(__EMSCRIPTEN__)
    return RunInBrowser(options);
#else
    return RunApp(options, argc > 0 ? argv[0] : nullptr);
#endif
}
