// Loading a level file full of robots: the level's reader (one flag per load cell) beside
// the way it used to be done, a search of the robot list for every record (AddRobot), on
// the same records. Linear loading keeps the time per robot flat as the count grows; the
// search makes it grow with the count. Counts: 4096, 16384 and 64516 (254 x 254, the most
// a 255 x 255 board's file holds with a ring left free).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "rules/level.h"
#include "rules/robot_manager.h"

namespace {

constexpr int kSize = 255;

std::vector<uint8_t> Records(int count) {
    std::vector<uint8_t> r;
    for (int i = 0; i < count; ++i) {
        r.insert(r.end(),
                 {static_cast<uint8_t>(i % 254), static_cast<uint8_t>(i / 254),
                  static_cast<uint8_t>(1 + i % 7), static_cast<uint8_t>(1 + i % 4), 50, 0, 2});
    }
    return r;
}

std::vector<uint8_t> LevelFile(int count) {
    std::vector<uint8_t> f = {'C', 'r', 'o', 'w', 'd', '\n', kSize, kSize, 3};
    f.resize(f.size() + kSize * kSize, 2);
    f.resize(f.size() + kSize * kSize * 2, 0);
    auto i32 = [&f](int32_t v) {
        for (int b = 0; b < 4; ++b) {
            f.push_back(static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * b)) & 0xFF));
        }
    };
    i32(count);
    const std::vector<uint8_t> records = Records(count);
    f.insert(f.end(), records.begin(), records.end());
    i32(0);
    i32(0);
    i32(0);
    f.insert(f.end(), {10, 10});
    f.resize(f.size() + 11, 0);
    i32(0);
    return f;
}

void LevelReader(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<uint8_t> file = LevelFile(count);
    for (auto _ : state) {
        TLevel level;
        if (!level.LoadBytes(file) || level.GetRobots().GetList().Size() != size_t(count)) {
            state.SkipWithError("the level did not load every robot");
            break;
        }
    }
    state.counters["robots"] = count;
    // Seconds per robot (printed with n, u or m).
    state.counters["per_robot"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void SearchPerRecordBaseline(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<uint8_t> r = Records(count);
    for (auto _ : state) {
        TRobotManager robots;
        robots.SetBoardSize(kSize, kSize);
        for (int i = 0; i < count; ++i) {
            const uint8_t* p = &r[size_t(i) * 7];
            robots.AddRobot(p[0], p[1], p[2], p[3], p[4] | (p[5] << 8), p[6]);
        }
        benchmark::DoNotOptimize(robots.GetList().Size());
    }
    state.counters["robots"] = count;
    // Seconds per robot (printed with n, u or m).
    state.counters["per_robot"] = benchmark::Counter(
        double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(LevelReader)->Arg(4096)->Arg(16384)->Arg(64516)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchPerRecordBaseline)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
