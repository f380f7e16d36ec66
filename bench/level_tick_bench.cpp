// Thirty simulated seconds (900 frames at 30 Hz) of a 255 x 255 level with 200 robots,
// read from a level file: once through the level's own tick alone, and once through the
// headless runner botfield-sim (the whole game update of the playing state, input
// included). The counter "x_real_time" says how many times faster than real time each runs.
// Run it from the staged game folder (build/game): the runner needs data/graphics.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "sim_runner.h"
#include "rules/level.h"

namespace {

constexpr int kSize = 255;
constexpr int kRobots = 200;
constexpr int kFrames = 900;

// Floor with a wall every eighth cell of every eighth row, a pond of water and a field of
// burnable ground; robots of every kind spread over the board.
std::vector<uint8_t> BigLevel() {
    std::vector<uint8_t> f;
    const std::string name = "Benchmark field\n";
    f.insert(f.end(), name.begin(), name.end());
    f.push_back(kSize);
    f.push_back(kSize);
    f.push_back(3);
    std::vector<uint8_t> ground(kSize * kSize, 2), object(kSize * kSize, 0), top(kSize * kSize, 0);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int i = x + kSize * y;
            if (x % 8 == 7 && y % 8 == 7) {
                object[i] = 20;
            }
            if (x > 100 && x < 120 && y > 100 && y < 120) {
                ground[i] = 129;
            }
            if (x > 200 && y > 200 && (x + y) % 3 == 0) {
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
    i32(kRobots);
    for (int r = 0; r < kRobots; ++r) {
        f.push_back(static_cast<uint8_t>(3 + (r * 37) % 249));  // column
        f.push_back(static_cast<uint8_t>(3 + (r * 53) % 249));  // row
        f.push_back(static_cast<uint8_t>(1 + r % 7));           // kind
        f.push_back(static_cast<uint8_t>(1 + r % 4));           // facing
        f.push_back(50 + r % 100);                              // speed, low byte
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

void ThirtySecondsOfPlay(benchmark::State& state) {
    const std::string path = "bench_level_255.dat";
    platform::TBinaryWriter writer;
    const std::vector<uint8_t> bytes = BigLevel();
    writer.WriteBytes(bytes.data(), bytes.size());
    if (!writer.Commit(path)) {
        state.SkipWithError("cannot write the level file");
        return;
    }
    size_t robotsLeft = 0;
    for (auto _ : state) {
        auto level = std::make_shared<TLevel>();
        level->Load(path);
        level->Begin(1000000);
        for (int k = 0; k < kFrames; ++k) {
            level->Advance(1000000 + k * 1000 / 30);
            level->TakeEvents();
        }
        robotsLeft = level->GetRobots().GetList().Size();
    }
    state.counters["robots_left"] = static_cast<double>(robotsLeft);
    state.counters["x_real_time"] = benchmark::Counter(
        30.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    std::remove(path.c_str());
}
BENCHMARK(ThirtySecondsOfPlay)->Unit(benchmark::kMillisecond)->Iterations(3);

void ThirtySecondsInTheRunner(benchmark::State& state) {
    const std::string path = "bench_level_255.dat";
    platform::TBinaryWriter writer;
    const std::vector<uint8_t> bytes = BigLevel();
    writer.WriteBytes(bytes.data(), bytes.size());
    if (!writer.Commit(path)) {
        state.SkipWithError("cannot write the level file");
        return;
    }
    for (auto _ : state) {
        TSimRunner runner;
        if (!runner.Begin(path, 1)) {
            state.SkipWithError("the runner cannot read the level");
            break;
        }
        runner.RunFrames(kFrames);
        benchmark::DoNotOptimize(runner.GetFrame());
    }
    state.counters["x_real_time"] = benchmark::Counter(
        30.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    std::remove(path.c_str());
}
BENCHMARK(ThirtySecondsInTheRunner)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
