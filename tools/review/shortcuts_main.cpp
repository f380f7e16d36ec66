// botfield-shortcuts LEVEL.dat [--depth N] [--states N] [--script FILE]
//
// Searches player-only play (walking and pushing, no command laid) on one level, through the
// game's own code with the robots moving in real time, and says whether the level can be won
// that way within the depth. Run it where botfield-sim runs: in a folder holding the game's
// data/graphics. A win found is written as a botfield-sim script (--script), to watch.
//
// Exit code: 0 no win found, 1 a player-only win found, 2 the level file cannot be read,
// 3 the command line is unusable.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/display.h"
#include "platform/files.h"
#include "shortcut_search.h"

namespace {

int Usage(const std::string& why) {
    std::fprintf(stderr,
                 "botfield-shortcuts: %s\nusage: botfield-shortcuts LEVEL.dat [--depth N] "
                 "[--states N] [--script FILE]\n",
                 why.c_str());
    return 3;
}

bool ParseNumber(const char* text, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && value >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    TShortcutOptions options;
    std::string levelPath;
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--depth" || arg == "--states" || arg == "--script") {
            if (i + 1 >= argc) {
                return Usage(arg + " needs a value");
            }
            const char* value = argv[++i];
            long long number = 0;
            if (arg == "--script") {
                scriptPath = value;
            } else if (!ParseNumber(value, number)) {
                return Usage(arg + " needs a whole number, not \"" + value + "\"");
            } else if (arg == "--depth") {
                options.maxDepth = static_cast<int>(std::min(number, 100000LL));
            } else {
                options.maxStates = number;
            }
        } else if (levelPath.empty()) {
            levelPath = arg;
        } else {
            return Usage("too many arguments");
        }
    }
    if (levelPath.empty()) {
        return Usage("no level file given");
    }
    if (!platform::FileExists(levelPath)) {
        std::fprintf(stderr, "botfield-shortcuts: cannot read the level file %s\n",
                     levelPath.c_str());
        return 2;
    }
    if (!platform::FileExists("data/graphics/spaceage.png")) {
        return Usage("run it in a folder that holds the game's data/graphics (build/game, say)");
    }
    // Thousands of restarts: no sound device and no window are wanted.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform::InitPlatform();
    const TShortcutResult result = SearchPlayerOnly(levelPath, options);
    platform::ShutdownPlatform();
    if (!result.readable) {
        std::fprintf(stderr, "botfield-shortcuts: cannot read the level file %s\n",
                     levelPath.c_str());
        return 2;
    }
    if (result.won) {
        std::printf("%s: WON by the player alone in %zu actions (%lld states)\n",
                    levelPath.c_str(), result.path.size(), result.states);
        const std::string script = ShortcutScript(result.path, options);
        if (!scriptPath.empty()) {
            std::ofstream(scriptPath) << script;
        } else {
            std::fputs(script.c_str(), stdout);
        }
        return 1;
    }
    if (result.exhausted) {
        std::printf("%s: no player-only win: all %lld reachable states seen (deepest line %d)\n",
                    levelPath.c_str(), result.states, result.depthReached);
    } else {
        std::printf("%s: no player-only win within %d actions (%lld states)\n",
                    levelPath.c_str(), options.maxDepth, result.states);
    }
    return 0;
}
