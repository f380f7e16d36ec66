// The rules engine alone: thirty simulated seconds of a 255 x 255 level with 200 and with
// 1000 moving robots (the counter x_real_time says how many times faster than real time),
// and the copy of a 40 x 40 level with 50 robots that a snapshot costs.
//
// The same source also builds against the code from before the rules became an engine of
// their own (copy it into that tree's bench/ and add the same target), so that the two can
// be run one after the other in one sitting and compared.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#if __has_include("rules/level.h")
#include "rules/level.h"
#define ENGINE_LEVEL_API 1
#else
#include "app/globals.h"
#include "platform/clock.h"
#include "world/board_view.h"
#include "world/level.h"
#define ENGINE_LEVEL_API 0
#endif

namespace {

// Floor with a wall every eighth cell of every eighth row, a pond of water and a field of
// burnable ground; robots of every kind spread over the board, all moving.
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
    // Robots on distinct cells, spread by two coprime strides over the inner board.
    const int span = size - 6;
    i32(robots);
    for (int r = 0; r < robots; ++r) {
        const int k = r * 7919;
        f.push_back(static_cast<uint8_t>(3 + (k % span)));
        f.push_back(static_cast<uint8_t>(3 + ((k / span) * 13 + r) % span));
        f.push_back(static_cast<uint8_t>(1 + r % 7));  // kind
        f.push_back(static_cast<uint8_t>(1 + r % 4));  // facing
        f.push_back(static_cast<uint8_t>(50 + r % 100));
        f.push_back(0);
        f.push_back(1);  // moving
    }
    i32(0);  // lasers
    i32(0);  // hints
    i32(0);  // switches
    f.push_back(1);
    f.push_back(1);
    f.insert(f.end(), 11, 0);
    i32(0);  // command tiles
    return f;
}

constexpr int64_t kStart = 1000000;

std::shared_ptr<TLevel> Loaded(int size, int robots) {
    auto level = std::make_shared<TLevel>();
#if ENGINE_LEVEL_API
    level->LoadBytes(Field(size, robots));
    level->Begin(kStart);
#else
    CurrentLevel = level;
    level->LoadBytes(Field(size, robots));
    platform::SetManualClock(kStart);
    level->Begin();
#endif
    return level;
}

void Frame(TLevel& level, int64_t now) {
#if ENGINE_LEVEL_API
    level.Advance(now);
    level.TakeEvents();
#else
    platform::SetManualClock(now);
    level.Tick();
#endif
}

void ThirtySeconds(benchmark::State& state) {
    const int robots = static_cast<int>(state.range(0));
#if !ENGINE_LEVEL_API
    BoardView = std::make_shared<TBoardView>();
#endif
    size_t left = 0;
    uint64_t hash = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = Loaded(255, robots);
        state.ResumeTiming();
        for (int k = 1; k <= 900; ++k) {
            Frame(*level, kStart + k * 1000 / 30);
        }
        left = level->GetRobots().GetList().Size();
#if ENGINE_LEVEL_API
        hash = level->Hash();
#endif
    }
    state.counters["robots_left"] = static_cast<double>(left);
    // Two builds compared side by side must end in the same state, not just as fast: the
    // level's state hash in two halves (a counter is a double), printed whole by
    // --benchmark_format=json.
    state.counters["hash_hi"] = static_cast<double>(hash >> 32);
    state.counters["hash_lo"] = static_cast<double>(hash & 0xFFFFFFFFu);
    state.counters["x_real_time"] = benchmark::Counter(
        30.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
#if !ENGINE_LEVEL_API
    CurrentLevel.reset();
    BoardView.reset();
#endif
}
BENCHMARK(ThirtySeconds)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

#if ENGINE_LEVEL_API
// A snapshot of a level in play: its whole state copied into a new level.
void SnapshotCopy(benchmark::State& state) {
    auto level = Loaded(40, 50);
    for (int k = 1; k <= 30; ++k) {
        Frame(*level, kStart + k * 1000 / 30);
    }
    for (auto _ : state) {
        TLevel copy = *level;
        benchmark::DoNotOptimize(copy);
    }
    state.counters["robots"] = static_cast<double>(level->GetRobots().GetList().Size());
}
BENCHMARK(SnapshotCopy)->Unit(benchmark::kMicrosecond);

// Restoring is assigning a snapshot back into a level that has moved on.
void SnapshotRestore(benchmark::State& state) {
    auto level = Loaded(40, 50);
    const TLevel snapshot = *level;
    for (int k = 1; k <= 30; ++k) {
        Frame(*level, kStart + k * 1000 / 30);
    }
    for (auto _ : state) {
        *level = snapshot;
        benchmark::DoNotOptimize(*level);
    }
}
BENCHMARK(SnapshotRestore)->Unit(benchmark::kMicrosecond);

void StateHash(benchmark::State& state) {
    auto level = Loaded(40, 50);
    for (auto _ : state) {
        benchmark::DoNotOptimize(level->Hash());
    }
}
BENCHMARK(StateHash)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
