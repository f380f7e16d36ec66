// The prover inside the game: how long a hint takes to answer from the middle of a shipped
// level, and how many states a second the editor's background search goes through on the
// start of a shipped level (on its own thread, while this one only waits for it).
//
// The hint's moments are on level 9 ("Pause and Place") paused three steps short of its exit,
// the command laid and the robot gone by, played there through botfield-sim's runner as
// the game plays it; the background search is the checks' own (no command, then one more
// at a time) on level 4 ("Stepping Stones"), which it proves to the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/play/play_screen.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/image.h"
#include "prove/background_prover.h"
#include "rules/level.h"
#include "sim_runner.h"
#include "sim_script.h"

namespace fs = std::filesystem;

namespace {

const std::string kLevels = BOTFIELD_GAME_DIR "/data/newlevels/";

// The hint's search from where `runner` stands now, as the play screen asks it; prints the
// states it kept and whether it found a win, which stay the same from run to run.
void MeasureHint(benchmark::State& state, TSimRunner& runner) {
    const TLevel paused = runner.GetLevel();
    const platform::TClockState clock = platform::SaveClock();
    long long states = 0;
    bool won = false;
    for (auto _ : state) {
        const TProveResult r = TPlayScreen::SearchHint(paused, clock);
        states = r.states;
        won = r.won;
    }
    state.counters["states"] = static_cast<double>(states);
    state.counters["won"] = won ? 1 : 0;
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

void HintFromTheMiddleOfLevel9(benchmark::State& state) {
    TSimRunner runner;
    if (!runner.Begin(kLevels + "ls1L9.dat", 1)) {
        state.SkipWithError("level 9 is not built");
        return;
    }
    // Level 8's solution less its last three steps (and the check of its win).
    platform::TBinaryReader in;
    if (!in.Open(BOTFIELD_SOURCE_DIR "/content/levels/09-pause-and-place.sim")) {
        state.SkipWithError("no solution of level 9");
        return;
    }
    std::vector<std::string> lines;
    while (!in.AtEnd()) {
        lines.push_back(in.ReadLine());
    }
    while (!lines.empty() && lines.back().rfind("press", 0) != 0) {
        lines.pop_back();
    }
    lines.resize(lines.size() > 5 ? lines.size() - 5 : 0);
    std::string script;
    for (const std::string& line : lines) {
        script += line + "\n";
    }
    script += "press space\nwait 40\n";
    for (const TSimStep& step : ParseSimScript(script).steps) {
        runner.Run(step);
    }
    MeasureHint(state, runner);
}

// The same level paused after its first two steps, the command still to lay and the robot's
// long round ahead: too deep for the hint's bound, which is the longest a hint takes to say
// there is no way out.
void HintAtItsBoundOnLevel9(benchmark::State& state) {
    TSimRunner runner;
    if (!runner.Begin(kLevels + "ls1L9.dat", 1)) {
        state.SkipWithError("level 9 is not built");
        return;
    }
    for (const TSimStep& step :
         ParseSimScript("press right\nwait 5\npress down\nwait 5\npress space\nwait 40\n").steps) {
        runner.Run(step);
    }
    MeasureHint(state, runner);
}

void BackgroundChecksOnLevel4(benchmark::State& state) {
    TSimRunner runner;
    if (!runner.Begin(kLevels + "ls1L4.dat", 1)) {
        state.SkipWithError("level 4 is not built");
        return;
    }
    const TLevel start = runner.GetLevel();
    long long states = 0;
    for (auto _ : state) {
        TBackgroundProver prover;
        TProveOptions options;
        options.maxStates = 300000;
        options.seconds = 30;
        prover.Start(start, options, {TProveSearch{0, 0}});
        while (!prover.IsDone() && prover.IsRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        states = 0;
        for (const TProveResult& r : prover.GetResults()) {
            states += r.states;
        }
    }
    state.counters["states"] = static_cast<double>(states);
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states),
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(HintFromTheMiddleOfLevel9)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(HintAtItsBoundOnLevel9)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BackgroundChecksOnLevel4)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // Headless as botfield-sim runs; progress files go to a folder of the benchmark's own.
    const fs::path work = fs::temp_directory_path() / "botfield-prove-bench";
    fs::create_directories(work / "data");
    fs::current_path(work);
    platform::SetImageLoading(false);
    platform::SetSoundLoading(false);
    platform::InitPlatform(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::ShutdownPlatform();
    return 0;
}
