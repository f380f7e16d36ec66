// botfield-sim LEVEL.dat [SCRIPT] [--frames N] [--seed N] [--screenshot FILE.png] [--data DIR]
//
// Plays one level headless through the game's own code, so level designers can prove that
// a level can be solved and tests can play whole games. It reads no pictures and decodes
// no sounds or music; only a screenshot needs the game's data/graphics, in the working
// folder (the staged build/game, or a link to it) or in the data folder named with --data.
// Progress files are read and written where the game keeps them, beside the data or, when
// that folder is read-only, in the player's folder.
//
// Exit code: 0 all well, 1 an `until` or `expect` failed, 2 the level file cannot be read,
// 3 the command line, the script or the data folder is unusable.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/audio.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "sim_runner.h"
#include "sim_script.h"

namespace {

int Usage(const std::string& why) {
    std::fprintf(stderr,
                 "botfield-sim: %s\nusage: botfield-sim LEVEL.dat [SCRIPT] [--frames N] "
                 "[--seed N] [--screenshot FILE.png] [--data DIR]\n",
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
    std::string levelPath;
    std::string scriptPath;
    std::string screenshotPath;
    std::string dataFolder;
    long long frames = 0;
    long long seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" || arg == "--seed" || arg == "--screenshot" || arg == "--data") {
            if (i + 1 >= argc) {
                return Usage(arg + " needs a value");
            }
            const char* value = argv[++i];
            if (arg == "--screenshot") {
                screenshotPath = value;
            } else if (arg == "--data") {
                dataFolder = value;
            } else if (!ParseNumber(value, arg == "--frames" ? frames : seed)) {
                return Usage(arg + " needs a whole number, not \"" + value + "\"");
            }
        } else if (levelPath.empty()) {
            levelPath = arg;
        } else if (scriptPath.empty()) {
            scriptPath = arg;
        } else {
            return Usage("too many arguments");
        }
    }
    if (levelPath.empty()) {
        return Usage("no level file given");
    }

    TSimScript script;
    if (!scriptPath.empty()) {
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in) {
            return Usage("cannot read the script " + scriptPath);
        }
        std::ostringstream text;
        text << in.rdbuf();
        script = ParseSimScript(text.str());
        if (!script.error.empty()) {
            std::fprintf(stderr, "botfield-sim: %s, %s\n", scriptPath.c_str(),
                         script.error.c_str());
            return 3;
        }
    }
    if (!platform::FileExists(levelPath)) {
        std::fprintf(stderr, "botfield-sim: cannot read the level file %s\n", levelPath.c_str());
        return 2;
    }
    platform::SetDataFolder(dataFolder);
    // Only a screenshot needs the game's pictures; a data folder named on the command line
    // must still be one.
    const bool pictures = !screenshotPath.empty();
    if ((pictures || !dataFolder.empty()) &&
        !platform::FileExists("data/graphics/spaceage.png")) {
        return Usage(dataFolder.empty()
                         ? "a screenshot needs the game's data/graphics: run it in a folder "
                           "that holds them (build/game, say), or name the data folder with "
                           "--data"
                         : dataFolder + " holds no game data (graphics/spaceage.png)");
    }

    platform::SetImageLoading(pictures);
    platform::SetSoundLoading(false);
    platform::InitPlatform(false);
    int exitCode = 0;
    {
        TSimRunner runner;
        if (!runner.Begin(levelPath, static_cast<uint64_t>(seed))) {
            std::fprintf(stderr, "botfield-sim: cannot read the level file %s\n",
                         levelPath.c_str());
            return 2;
        }
        for (const TSimStep& step : script.steps) {
            if (!runner.Run(step)) {
                std::fprintf(stderr, "botfield-sim: %s: %s\n", scriptPath.c_str(),
                             runner.GetFailure().c_str());
                exitCode = 1;
                break;
            }
        }
        if (exitCode == 0) {
            runner.RunFrames(static_cast<int>(frames));
        }
        std::fputs(runner.Report().c_str(), stdout);
        if (!screenshotPath.empty()) {
            std::string error;
            if (!runner.Screenshot(screenshotPath, error)) {
                std::fprintf(stderr, "botfield-sim: no screenshot: %s\n", error.c_str());
                if (exitCode == 0) {
                    exitCode = 3;
                }
            }
        }
    }
    platform::ShutdownPlatform();
    return exitCode;
}
