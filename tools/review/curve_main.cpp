// botfield-curve SOURCE_DIR LEVEL_DIR
//
// The difficulty table of a level set: for every level NN-name.lvl of SOURCE_DIR, its compiled
// file ls1L<NN>.dat in LEVEL_DIR is played with its solution NN-name.sim, and one row says how
// long the solution takes, how many commands it lays and how many mechanics the level puts to
// work. Run it where botfield-sim runs: in a folder holding the game's data/graphics.
//
// Exit code: 0 every level measured, 1 a solution did not win, 3 unusable arguments.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "prove/level_mechanics.h"
#include "platform/display.h"
#include "platform/files.h"
#include "sim_runner.h"
#include "sim_script.h"
#include "rules/level.h"

namespace fs = std::filesystem;

// One runner serves all the levels in turn. A level that cannot be read or won gets a message on
// stderr instead of a row, and the loop goes on, so the table may have gaps when the exit code is
// 1.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: botfield-curve SOURCE_DIR LEVEL_DIR\n");
        return 3;
    }
    const std::string sourceDir = argv[1];
    const std::string levelDir = argv[2];
    if (!platform::FileExists("data/graphics/spaceage.png")) {
        std::fprintf(stderr,
                     "botfield-curve: run it in a folder that holds the game's data/graphics\n");
        return 3;
    }
    std::vector<std::pair<int, fs::path>> sources;
    std::error_code ec;
    // With `ec` given, a folder that cannot be opened yields an empty range rather than an
    // exception, and the check after the loop reports it.
    for (const auto& entry : fs::directory_iterator(sourceDir, ec)) {
        const std::string stem = entry.path().stem().string();
        // atoi reads the leading digits only: "07-bridge" gives 7, while a stem with no number in
        // front gives 0 and is left out.
        if (entry.path().extension() == ".lvl" && std::atoi(stem.c_str()) > 0) {
            sources.emplace_back(std::atoi(stem.c_str()), entry.path());
        }
    }
    if (ec || sources.empty()) {
        std::fprintf(stderr, "botfield-curve: no level sources in %s\n", sourceDir.c_str());
        return 3;
    }
    // Directory order is unspecified; the pairs sort by level number first, then by path.
    std::sort(sources.begin(), sources.end());

    // SDL reads these when it starts up, so they must be set before InitPlatform; the 1 replaces a
    // value already in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform::InitPlatform();
    int exitCode = 0;
    std::printf("| # | Name | Seconds | Commands | Mechanics | Weight | Mechanics put to work |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    {
        // Lives in its own block so that it is destroyed before ShutdownPlatform runs.
        TSimRunner runner;
        bool begun = false;
        for (const auto& [number, source] : sources) {
            // The number is written without padding, so 07-name.lvl pairs with ls1L7.dat.
            const std::string built = levelDir + "/ls1L" + std::to_string(number) + ".dat";
            fs::path scriptPath = source;
            scriptPath.replace_extension(".sim");
            std::ifstream in(scriptPath, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            const TSimScript script = ParseSimScript(text.str());
            // A separate copy from the one being played, so the mechanics are judged on the level
            // as loaded.
            TLevel level;
            if (!in || !script.error.empty() || !level.Load(built)) {
                std::fprintf(stderr, "botfield-curve: level %d: cannot read %s or %s\n", number,
                             built.c_str(), scriptPath.string().c_str());
                exitCode = 1;
                continue;
            }
            // Begin is repeated for each level until one start succeeds; from then on Switch is
            // used.
            const bool started = begun ? runner.Switch(built) : runner.Begin(built, 1);
            begun = begun || started;
            // Means "nothing has failed yet" until the loop ends; a failed start leaves it false,
            // so no step is run.
            bool won = started;
            std::vector<int> placed;
            for (const TSimStep& step : script.steps) {
                if (!won || !runner.Run(step)) {
                    won = false;
                    break;
                }
                // Noted before the win check, so a command whose step wins still counts; repeats
                // count each time.
                if (step.kind == TSimStep::Place) {
                    placed.push_back(step.command);
                }
                // Steps after the win would add to the frame count.
                if (runner.IsWon()) {
                    break;
                }
            }
            won = won && runner.IsWon();
            if (!won) {
                std::fprintf(stderr, "botfield-curve: level %d: the solution does not win\n",
                             number);
                exitCode = 1;
                continue;
            }
            const std::vector<std::string> mechanics = LevelMechanics(level, placed);
            std::string list;
            for (const std::string& m : mechanics) {
                list += (list.empty() ? "" : ", ") + m;
            }
            // Weight is commands plus mechanics: 4 commands and 3 mechanics give 7. At 30 frames a
            // second, 450 frames print as 15.0.
            std::printf("| %d | %s | %.1f | %zu | %zu | %zu | %s |\n", number,
                        level.GetName().c_str(), runner.GetFramesSinceStart() / 30.0,
                        placed.size(), mechanics.size(), placed.size() + mechanics.size(),
                        list.empty() ? "walking" : list.c_str());
        }
    }
    platform::ShutdownPlatform();
    return exitCode;
}
