// Rewinding: what one second back costs, and what the saved moments of a ten-minute attempt
// hold, on the busiest shipped level (the most robots) and on a 255 x 255 board with 200
// moving robots. The baseline beside each is one ordinary game frame of the same level,
// which now includes saving its moment for rewinding; a frame shown lasts 33 ms.
//
// The game runs headless through botfield-sim's runner, the whole application as in play,
// keeping a state to rewind to every frame as the game does (the runner keeps none unless
// told, and a store with nothing in it rewinds cheaply and holds no memory); every benchmark
// prints the states the store holds.
// Memory is counted twice: the store's own count (what its budget holds it to) and the heap
// the store really holds, read from the allocator (glibc) before and after filling it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/play/play_screen.h"
#include "assets/assets.h"
#include "app/play/play_snapshot.h"
#include "app/play/rewind_store.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "platform/program.h"
#include "rules/level.h"
#include "sim_runner.h"

namespace fs = std::filesystem;

namespace {

// The same field as the engine benchmark: floor, a wall every eighth cell of every eighth
// row, a pond, burnable ground, and robots of every kind spread over the board, all moving.
std::vector<uint8_t> Field(int size, int robots) {
    std::vector<uint8_t> f;
    const std::string name = "Benchmark field\n";
    f.insert(f.end(), name.begin(), name.end());
    f.push_back(static_cast<uint8_t>(size));
    f.push_back(static_cast<uint8_t>(size));
    f.push_back(3);
    const size_t cells = static_cast<size_t>(size) * static_cast<size_t>(size);
    std::vector<uint8_t> ground(cells, 2), object(cells, 0), top(cells, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const size_t i = static_cast<size_t>(x + size * y);
            if (x % 8 == 7 && y % 8 == 7) {
                object[i] = 20;
            }
            if (x > size * 2 / 5 && x < size * 15 / 32 && y > size * 2 / 5 && y < size * 15 / 32) {
                ground[i] = 129;
            }
            if (x > size * 4 / 5 && y > size * 4 / 5 && (x + y) % 3 == 0) {
                ground[i] = 1;
            }
        }
    }
    f.insert(f.end(), ground.begin(), ground.end());
    f.insert(f.end(), object.begin(), object.end());
    f.insert(f.end(), top.begin(), top.end());
    auto i32 = [&f](int32_t v) {
        for (int b = 0; b < 4; ++b) {
            f.push_back(static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * b)) & 0xFF));
        }
    };
    const int span = size - 6;
    i32(robots);
    for (int r = 0; r < robots; ++r) {
        const int k = r * 7919;
        f.push_back(static_cast<uint8_t>(3 + (k % span)));
        f.push_back(static_cast<uint8_t>(3 + ((k / span) * 13 + r) % span));
        f.push_back(static_cast<uint8_t>(1 + r % 7));
        f.push_back(static_cast<uint8_t>(1 + r % 4));
        f.push_back(static_cast<uint8_t>(50 + r % 100));
        f.push_back(0);
        f.push_back(1);
    }
    i32(0);
    i32(0);
    i32(0);
    f.push_back(1);
    f.push_back(1);
    f.insert(f.end(), 11, 0);
    i32(0);
    return f;
}

// The level files: 0 the busiest shipped level, 1 the big field.
std::string LevelPath(int which) {
    static std::string busiest;
    static std::string field;
    if (busiest.empty()) {
        size_t most = 0;
        for (int n = 1;; ++n) {
            const std::string path =
                BOTFIELD_GAME_DIR "/data/newlevels/ls1L" + std::to_string(n) + ".dat";
            if (!fs::exists(path)) {
                break;
            }
            TLevel level;
            level.Load(path);
            if (level.GetRobots().GetList().Size() >= most) {
                most = level.GetRobots().GetList().Size();
                busiest = path;
            }
        }
        std::fprintf(stderr, "busiest shipped level: %s (%zu robots)\n", busiest.c_str(), most);
        field = (fs::temp_directory_path() / "ls1L1.dat").string();
        platform::WriteFileReplacing(field, Field(255, 200));
    }
    return which == 0 ? busiest : field;
}

struct TRun {
    TRun(int which, int frames) {
        runner.SetKeepRewindStates(true);
        runner.Begin(LevelPath(which), 1);
        runner.RunFrames(frames);
    }
    // The level's play, which the runner's application shows throughout.
    TPlayScreen& Play() { return *runner.GetApp().GetPlay(); }
    TSimRunner runner;
};

void CountStates(benchmark::State& state, TRun& run) {
    state.counters["states_kept"] = static_cast<double>(run.Play().GetRewindStore().GetCount());
}

// One second back (30 frames), from twenty seconds into the attempt; the second is played
// again, untimed, before the next go.
void RewindOneSecond(benchmark::State& state) {
    TRun run(static_cast<int>(state.range(0)), 600);
    for (auto _ : state) {
        if (!run.Play().RewindFrames(30)) {
            state.SkipWithError("no attempt to rewind");
            break;
        }
        state.PauseTiming();
        run.runner.RunFrames(30);
        state.ResumeTiming();
    }
    CountStates(state, run);
    state.SetLabel(state.range(0) == 0 ? "busiest shipped level" : "255x255, 200 robots");
}

// Far back: ten seconds, which lands between sparse saved moments and runs frames again.
void RewindTenSeconds(benchmark::State& state) {
    TRun run(static_cast<int>(state.range(0)), 900);
    for (auto _ : state) {
        run.Play().RewindFrames(300);
        state.PauseTiming();
        run.runner.RunFrames(300);
        state.ResumeTiming();
    }
    CountStates(state, run);
    state.SetLabel(state.range(0) == 0 ? "busiest shipped level" : "255x255, 200 robots");
}

// The baseline: one game frame, its saving for rewinding included.
void GameFrame(benchmark::State& state) {
    TRun run(static_cast<int>(state.range(0)), 60);
    for (auto _ : state) {
        run.runner.RunFrames(1);
    }
    CountStates(state, run);
    state.SetLabel(state.range(0) == 0 ? "busiest shipped level" : "255x255, 200 robots");
}

// The heap in use: small blocks and the big ones glibc maps apart (a copy of a big board's
// map is one of those, and would go uncounted otherwise).
size_t HeapInUse() {
    const auto info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Ten minutes of play (18,000 frames): the memory the saved moments hold at the end.
void TenMinuteAttemptMemory(benchmark::State& state) {
    for (auto _ : state) {
        const size_t before = HeapInUse();
        TRun run(static_cast<int>(state.range(0)), 18000);
        const size_t after = HeapInUse();
        const auto& store = run.Play().GetRewindStore();
        state.counters["store_MB"] = static_cast<double>(store.GetBytes()) / (1 << 20);
        // Everything the run left allocated: the saved moments, and besides them the
        // application, the level being played (with its robot buckets) and the recording.
        state.counters["heap_MB"] = static_cast<double>(after - before) / (1 << 20);
        state.counters["states_kept"] = static_cast<double>(store.GetCount());
    }
    state.SetLabel(state.range(0) == 0 ? "busiest shipped level" : "255x255, 200 robots");
}

}  // namespace

BENCHMARK(GameFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RewindOneSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(RewindTenSeconds)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TenMinuteAttemptMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    // Headless as botfield-sim runs: no pictures, no sound, no window; progress files go to
    // a folder of the benchmark's own.
    const fs::path work = fs::temp_directory_path() / "botfield-rewind-bench";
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
