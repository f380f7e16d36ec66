// botfield-sim LEVEL.dat [SCRIPT] [--frames N] [--seed N] [--screenshot FILE.png] [--data DIR]
//              [--record FILE.rpl [--par]] [--quiet]
// botfield-sim LEVEL.dat --replay FILE.rpl [--frames N] [--screenshot FILE.png] [--data DIR]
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
// With --replay: 0 the replay ends with the level won, 1 it does not, 2 the replay does not
// fit the level (made on another level file, or by a newer Botfield) or the level file
// cannot be read, 3 the replay file cannot be read (missing, damaged, not a replay).
// --quiet leaves out the end-of-run report. --record writes the replay of the run: the
// input of every frame of its last attempt. --par then plays that replay again as the game
// would and keeps the commands it drops by its win beside it (FILE.par): the par the level
// selector shows (exit code 1 when the recorded run does not win).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/files.h"
#include "platform/audio.h"
#include "platform/image.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "app/par_counter.h"
#include "app/replays/replay.h"
#include "app/replays/replay_library.h"
#include "sim_runner.h"
#include "sim_script.h"

namespace {

int Usage(const std::string& why) {
    std::fprintf(stderr,
                 "botfield-sim: %s\nusage: botfield-sim LEVEL.dat [SCRIPT] [--frames N] "
                 "[--seed N] [--screenshot FILE.png] [--data DIR] [--record FILE.rpl [--par]] [--quiet]\n"
                 "       botfield-sim LEVEL.dat --replay FILE.rpl [--frames N] "
                 "[--screenshot FILE.png] [--data DIR]\n",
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
    std::string recordPath;
    std::string replayPath;
    bool quiet = false;
    bool par = false;
    std::string dataFolder;
    long long frames = 0;
    long long seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--frames" || arg == "--seed" || arg == "--screenshot" || arg == "--data" ||
            arg == "--record" || arg == "--replay") {
            if (i + 1 >= argc) {
                return Usage(arg + " needs a value");
            }
            const char* value = argv[++i];
            if (arg == "--screenshot") {
                screenshotPath = value;
            } else if (arg == "--record") {
                recordPath = value;
            } else if (arg == "--replay") {
                replayPath = value;
            } else if (arg == "--data") {
                dataFolder = value;
            } else if (!ParseNumber(value, arg == "--frames" ? frames : seed)) {
                return Usage(arg + " needs a whole number, not \"" + value + "\"");
            }
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--par") {
            par = true;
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
    if (par && recordPath.empty()) {
        return Usage("--par counts the par of the run --record keeps: give --record FILE");
    }
    if (!replayPath.empty() && (!scriptPath.empty() || !recordPath.empty())) {
        return Usage("--replay plays a replay: it takes no script and records nothing");
    }
    TReplay replay;
    if (!replayPath.empty()) {
        const TReplayReadResult read = replay_library::Load(replayPath);
        if (!read.IsOk()) {
            std::fprintf(stderr, "botfield-sim: %s\n", read.error.c_str());
            return read.status == TReplayReadResult::NewerVersion ? 2 : 3;
        }
        replay = read.replay;
        if (!platform::FileExists(levelPath)) {
            std::fprintf(stderr, "botfield-sim: cannot read the level file %s\n",
                         levelPath.c_str());
            return 2;
        }
        if (replay_library::HashLevelFile(levelPath) != replay.levelHash) {
            std::fprintf(stderr,
                         "botfield-sim: %s was not made on the level file %s (its level "
                         "hash differs)\n",
                         replayPath.c_str(), levelPath.c_str());
            return 2;
        }
    }

    TSimScript script;
    if (!scriptPath.empty()) {
        // Read as the game reads its files: a FIFO would block the run and /dev/zero would
        // grow it without end, so only a regular file of a sane size is taken.
        platform::TBinaryReader in;
        if (!in.Open(scriptPath)) {
            return Usage(in.GetError().empty() ? "cannot read the script " + scriptPath
                                               : "the script " + in.GetError());
        }
        const std::vector<uint8_t> bytes = in.ReadBlock(in.GetSize());
        script = ParseSimScript(std::string(bytes.begin(), bytes.end()));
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
    TReplay recorded;
    {
        TSimRunner runner;
        // A script that goes back in time rewinds the way the game does, from the states
        // saved every frame.
        for (const TSimStep& step : script.steps) {
            if (step.kind == TSimStep::Rewind) {
                runner.SetKeepRewindStates(true);
            }
        }
        const bool begun = replayPath.empty() ? runner.Begin(levelPath, static_cast<uint64_t>(seed))
                                              : runner.BeginReplay(levelPath, replay);
        if (!begun) {
            std::fprintf(stderr, "botfield-sim: cannot read the level file %s\n",
                         levelPath.c_str());
            return 2;
        }
        if (!replayPath.empty()) {
            runner.RunReplay();
            if (!runner.IsWon()) {
                std::fprintf(stderr, "botfield-sim: %s: the replay ends without the level won\n",
                             replayPath.c_str());
                exitCode = 1;
            }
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
        if (!quiet) {
            std::fputs(runner.Report().c_str(), stdout);
        }
        recorded = runner.GetRecording();
        if (!recordPath.empty() &&
            !platform::WriteFileReplacing(recordPath, EncodeReplay(runner.GetRecording()))) {
            std::fprintf(stderr, "botfield-sim: cannot write the replay %s\n", recordPath.c_str());
            if (exitCode == 0) {
                exitCode = 3;
            }
        }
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
    if (par && exitCode == 0) {
        // Counted as the game counts it, by the game's own code, on the replay as kept.
        platform::TBinaryReader in;
        const int commands =
            in.Open(levelPath) ? CountParCommands(in.ReadBlock(in.GetSize()), recorded) : -1;
        if (commands < 0) {
            std::fprintf(stderr, "botfield-sim: %s: the recorded run does not win the level, so it "
                                 "has no par\n",
                         recordPath.c_str());
            exitCode = 1;
        } else if (!replay_library::WritePar(recordPath, commands)) {
            std::fprintf(stderr, "botfield-sim: cannot write %s\n",
                         replay_library::ParPath(recordPath).c_str());
            exitCode = 3;
        }
    }
    platform::ShutdownPlatform();
    return exitCode;
}
