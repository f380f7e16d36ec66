// botfield-prove LEVEL.dat [--states N] [--seconds S] [--solution FILE.sim] [--idea NAMES]
//                          [--scripts PREFIX] [--step-frames N] [--memory MB]
//                          [--table] [--quiet]
//
// Searches one level for its cheapest wins over copies of the level, through the game's own
// rules, and says what it proved and to what bound. For a level that gives commands: the
// fewest commands a win needs (searched with none, then one, ... up to one fewer than the
// solution's, given with --solution; else up to the stock). For a level that gives none: its
// quickest win, and for each thing on the board that can be touched (blocks, switches,
// robots, keys, lasers, bombs), whether it can be won without touching it. Every win found is
// played again through the headless runner as a botfield-sim script, which must win; with
// --scripts it is written to PREFIX-N.sim. Run it where botfield-sim runs: in a folder
// holding the game's data/graphics.
//
// --table adds the level's row of the proof table in content/levels/README.md.
//
// --idea names what the level's idea names (say "blocks,switches"): a win without touching
// one of them is a win without the idea.
//
// Exit code: 0 no win cheaper than meant was found, 1 one was (fewer commands than the
// solution, none at all, or without touching what --idea names), 2 the level file cannot be
// read, 3 the command line is unusable, 4 a win found did not play again to a win.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "prove/level_prover.h"
#include "platform/display.h"
#include "platform/files.h"
#include "sim_runner.h"
#include "sim_script.h"

namespace {

int Usage(const std::string& why) {
    std::fprintf(stderr,
                 "botfield-prove: %s\nusage: botfield-prove LEVEL.dat [--states N] [--seconds S] "
                 "[--solution FILE.sim] [--idea NAMES] [--scripts PREFIX] [--step-frames N] "
                 "[--memory MB] [--table] [--quiet]\n",
                 why.c_str());
    return 3;
}

bool ParseNumber(const char* text, double& value) {
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end != text && *end == '\0' && value >= 0;
}

std::string ReadText(const std::string& path, bool& ok) {
    std::ifstream in(path);
    ok = static_cast<bool>(in);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Plays a script through the headless runner from a fresh start of the level.
bool PlaysToAWin(TSimRunner& runner, const std::string& script, std::string& why) {
    const TSimScript parsed = ParseSimScript(script);
    if (!parsed.error.empty()) {
        why = parsed.error;
        return false;
    }
    if (!runner.Restart()) {
        why = "the level could not be begun again";
        return false;
    }
    for (const TSimStep& step : parsed.steps) {
        if (!runner.Run(step)) {
            why = runner.GetFailure();
            return false;
        }
    }
    if (!runner.IsWon()) {
        why = "the script ended without the win";
        return false;
    }
    return true;
}

std::string Seconds(int frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", frames / 30.0);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    TProveOptions options;
    std::string levelPath, solutionPath, scriptPrefix;
    unsigned idea = 0;
    bool quiet = false;
    bool table = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--table") {
            table = true;
        } else if (arg == "--states" || arg == "--seconds" || arg == "--solution" ||
                   arg == "--idea" || arg == "--scripts" || arg == "--step-frames" ||
                   arg == "--memory") {
            if (i + 1 >= argc) {
                return Usage(arg + " needs a value");
            }
            const std::string value = argv[++i];
            double number = 0;
            if (arg == "--solution") {
                solutionPath = value;
            } else if (arg == "--scripts") {
                scriptPrefix = value;
            } else if (arg == "--idea") {
                std::istringstream names(value);
                std::string name;
                while (std::getline(names, name, ',')) {
                    const unsigned touch = TouchFromName(name);
                    if (touch == 0) {
                        return Usage(
                            "--idea knows blocks, switches, robots, keys, lasers and "
                            "bombs, not \"" +
                            name + "\"");
                    }
                    idea |= touch;
                }
            } else if (!ParseNumber(value.c_str(), number)) {
                return Usage(arg + " needs a number, not \"" + value + "\"");
            } else if (arg == "--states") {
                options.maxStates = static_cast<long long>(std::min(number, 1e12));
            } else if (arg == "--seconds") {
                options.seconds = number;
            } else if (arg == "--memory") {
                options.memoryMB = std::max(number, 1.0);
            } else {
                options.stepFrames = std::clamp(static_cast<int>(number), 1, 300);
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
    int solutionCommands = -1;
    if (!solutionPath.empty()) {
        bool ok = false;
        const TSimScript solution = ParseSimScript(ReadText(solutionPath, ok));
        if (!ok || !solution.error.empty()) {
            return Usage("cannot read the solution " + solutionPath +
                         (ok ? ": " + solution.error : ""));
        }
        solutionCommands = static_cast<int>(
            std::count_if(solution.steps.begin(), solution.steps.end(),
                          [](const TSimStep& s) { return s.kind == TSimStep::Place; }));
    }
    if (!platform::FileExists(levelPath)) {
        std::fprintf(stderr, "botfield-prove: cannot read the level file %s\n", levelPath.c_str());
        return 2;
    }
    if (!platform::FileExists("data/graphics/spaceage.png")) {
        return Usage("run it in a folder that holds the game's data/graphics (build/game, say)");
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    platform::InitPlatform();
    int code = 0;
    {
        // The level as the game begins it, taken from the game's own start of play, so that
        // the searches start where a script played by the runner starts.
        TSimRunner runner;
        if (!runner.Begin(levelPath, 1)) {
            std::fprintf(stderr, "botfield-prove: cannot read the level file %s\n",
                         levelPath.c_str());
            platform::ShutdownPlatform();
            return 2;
        }
        const TLevel start = runner.GetLevel();
        TLevel probe = start;
        int stock = 0;
        for (int kind = 1; kind <= 11; ++kind) {
            stock += start.GetCommandStock(kind);
        }
        TLevelProver prover(start, options);
        if (!quiet) {
            prover.SetProgress(
                [&](const TProveProgress& p) {
                    std::fprintf(stderr,
                                 "%s: %s: %lld states (%.0f a second), %zu to look at, %d "
                                 "actions deep, %.0f s\n",
                                 levelPath.c_str(), p.search->Describe().c_str(), p.states,
                                 p.seconds > 0 ? p.states / p.seconds : 0.0, p.frontier, p.depth,
                                 p.seconds);
                },
                2.0);
        }
        std::vector<TProveSearch> searches;
        if (stock > 0) {
            const int most = solutionCommands > 0 ? solutionCommands - 1 : stock;
            for (int c = 0; c <= most; ++c) {
                searches.push_back({c, 0});
            }
        } else {
            searches.push_back({0, 0});
            const unsigned board = TouchesOnBoard(probe);
            for (unsigned i = 0; i < TouchKindCount; ++i) {
                if (board & (1u << i)) {
                    searches.push_back({0, 1u << i});
                }
            }
        }
        long long states = 0;
        double seconds = 0;
        int fewest = -1, quickest = -1, found = 0;
        bool withoutIdea = false, cheaper = false, allExhausted = true;
        std::string avoided;
        // The weakest search that ended at a bound: how deep it got, and which bounds ended them.
        int shallowest = -1;
        std::string bounds;
        for (const TProveSearch& search : searches) {
            const TProveResult r = prover.Run(search);
            states += r.states;
            seconds += r.seconds;
            allExhausted = allExhausted && (r.exhausted || r.won);
            if (!r.exhausted && !r.won) {
                shallowest = shallowest < 0 ? r.depth : std::min(shallowest, r.depth);
                const char* bound = r.timedOut                      ? "time"
                                    : r.memoryReached               ? "memory"
                                    : r.states >= options.maxStates ? "states"
                                                                    : "horizon";
                if (bounds.find(bound) == std::string::npos) {
                    bounds += std::string(bounds.empty() ? "" : ", ") + bound;
                }
            }
            const std::string rate =
                r.seconds > 0 ? std::to_string(static_cast<long long>(r.states / r.seconds)) : "-";
            if (r.won) {
                ++found;
                std::string why;
                const bool replays = PlaysToAWin(runner, r.win.script, why);
                std::printf(
                    "%s: %s: WON in %d actions, %s (%d frames), %d commands, %lld states "
                    "(%s a second)%s\n",
                    levelPath.c_str(), search.Describe().c_str(), r.win.actions,
                    Seconds(r.win.frames).c_str(), r.win.frames, r.win.commands, r.states,
                    rate.c_str(), replays ? "; its script wins in botfield-sim" : "");
                if (!replays) {
                    std::printf("%s: the win found did not play again: %s\n", levelPath.c_str(),
                                why.c_str());
                    code = 4;
                }
                if (!scriptPrefix.empty()) {
                    const std::string file = scriptPrefix + "-" + std::to_string(found) + ".sim";
                    std::ofstream(file) << r.win.script;
                    std::printf("%s: written to %s\n", levelPath.c_str(), file.c_str());
                } else if (!quiet) {
                    std::fputs(r.win.script.c_str(), stdout);
                }
                if (quickest < 0 || r.win.frames < quickest) {
                    quickest = r.win.frames;
                }
                if (search.forbidden == 0 && (fewest < 0 || r.win.commands < fewest)) {
                    fewest = r.win.commands;
                }
                if (search.forbidden != 0) {
                    avoided +=
                        std::string(avoided.empty() ? "" : ",") + TouchName(search.forbidden);
                    if (search.forbidden & idea) {
                        withoutIdea = true;
                        cheaper = true;
                    }
                }
                if (stock > 0 && search.forbidden == 0 &&
                    (r.win.commands == 0 ||
                     (solutionCommands >= 0 && r.win.commands < solutionCommands))) {
                    cheaper = true;
                    withoutIdea = withoutIdea || r.win.commands == 0;
                }
                if (stock > 0) {
                    break;  // the fewest commands are found: more would prove nothing new
                }
            } else {
                std::printf("%s: %s: no win, %s (%lld states, %d actions deep, %s; %s a second)\n",
                            levelPath.c_str(), search.Describe().c_str(),
                            r.exhausted                     ? "every reachable state seen"
                            : r.timedOut                    ? "time bound reached"
                            : r.memoryReached               ? "memory bound reached"
                            : r.states >= options.maxStates ? "state bound reached"
                                                            : "every state seen up to the horizon",
                            r.states, r.depth, Seconds(r.framesReached).c_str(), rate.c_str());
            }
        }
        std::printf("%s: \"%s\", %d x %d, %zu robots\n", levelPath.c_str(), start.GetName().c_str(),
                    start.GetMap().GetWidth(), start.GetMap().GetHeight(),
                    start.GetRobots().GetList().Size());
        std::printf(
            "%s: proven %s: %lld states in %.1f s; fewest commands found %s (solution "
            "%s); won without the idea: %s%s; quickest win found %s\n",
            levelPath.c_str(), allExhausted ? "to the end" : "to the bound", states, seconds,
            fewest < 0 ? "-" : std::to_string(fewest).c_str(),
            solutionCommands < 0 ? "?" : std::to_string(solutionCommands).c_str(),
            withoutIdea ? "yes" : "no",
            avoided.empty() ? "" : (" (won without touching " + avoided + ")").c_str(),
            quickest < 0 ? "-" : Seconds(quickest).c_str());
        if (table) {
            // A row of the level table in content/levels/README.md.
            const std::string reach = allExhausted ? "exhausted"
                                                   : "bound (" + bounds + ") at " +
                                                         std::to_string(shallowest) + " actions";
            const std::string commands =
                (fewest < 0 ? std::string("-") : std::to_string(fewest)) + " / " +
                (solutionCommands < 0 ? std::string("?") : std::to_string(solutionCommands));
            const std::string without =
                withoutIdea ? "**yes**" + (avoided.empty() ? "" : " (" + avoided + ")") : "no";
            std::printf("| %d | %s | %lld | %s | %s | %s | %s |\n",
                        SimLevelNumberFromPath(levelPath), start.GetName().c_str(), states,
                        reach.c_str(), commands.c_str(), without.c_str(),
                        quickest < 0 ? "-" : Seconds(quickest).c_str());
        }
        if (code == 0 && cheaper) {
            code = 1;
        }
    }
    platform::ShutdownPlatform();
    return code;
}
