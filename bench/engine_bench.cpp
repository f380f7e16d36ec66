// The rules engine alone. Two kinds of field:
//
// - Fields where the work stays the same from the first second to the last: N robots that
//   run forever without meeting, in walled rings (two-row racetracks, every robot two cells
//   behind the one ahead at the same speed) or in loops of four command tiles (two robots a
//   loop), for N = 100, 1,000, 10,000 and the most that fit on a 255 x 255 board. Every run
//   prints the robots alive at its start and at its end (the same, or the field is broken),
//   the level's state hash, which must be the same for two builds of the rules run side by
//   side, and the share of the robots' passes the rules skipped (0 for a build that skips
//   none).
// - The crowded field, where robots of every kind wreck each other: its figure flatters, as
//   the robots left are fewer and fewer, so it reports its survivors.
//
// Besides these: a level of 64,516 moving robots loaded and run for two frames, and the copy,
// restore and hash of a snapshot. x_real_time says how many times faster than real time the
// simulation runs on one core (simulated seconds per CPU second).
//
// The same source also builds against the code from before the rules became an engine of
// their own (copy it into that tree's bench/ and add the same target), so that the two can
// be run one after the other in one sitting and compared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#if __has_include("rules/level.h")
#include "rules/level.h"
#define ENGINE_LEVEL_API 1
#else
#include "assets/assets.h"
#include "platform/clock.h"
#include "world/board_view.h"
#include "world/level.h"
#define ENGINE_LEVEL_API 0
#endif

namespace {

// A level file being put together: the sections in the order the reader takes them.
struct TFieldFile {
    int width = 255;
    int height = 255;
    std::vector<uint8_t> ground, object, top;
    std::vector<uint8_t> robots;  // records of 7 bytes
    std::vector<uint8_t> tiles;   // records of 3 bytes
    int playerX = 0;
    int playerY = 0;

    TFieldFile(int w, int h) : width(w), height(h) {
        const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(h);
        ground.assign(cells, 2);
        object.assign(cells, 0);
        top.assign(cells, 0);
    }
    size_t At(int x, int y) const { return static_cast<size_t>(x + width * y); }
    void Robot(int x, int y, int kind, int facing, int speed, int state) {
        robots.insert(robots.end(),
                      {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(kind),
                       static_cast<uint8_t>(facing), static_cast<uint8_t>(speed & 0xFF),
                       static_cast<uint8_t>(speed >> 8), static_cast<uint8_t>(state)});
    }
    void Tile(int x, int y, int command) {
        tiles.insert(tiles.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                                   static_cast<uint8_t>(command)});
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> f;
        const std::string name = "Benchmark field\n";
        f.insert(f.end(), name.begin(), name.end());
        f.push_back(static_cast<uint8_t>(width));
        f.push_back(static_cast<uint8_t>(height));
        f.push_back(3);
        f.insert(f.end(), ground.begin(), ground.end());
        f.insert(f.end(), object.begin(), object.end());
        f.insert(f.end(), top.begin(), top.end());
        auto i32 = [&f](size_t n) {
            const auto v = static_cast<uint32_t>(n);
            for (int b = 0; b < 4; ++b) {
                f.push_back(static_cast<uint8_t>((v >> (8 * b)) & 0xFF));
            }
        };
        i32(robots.size() / 7);
        f.insert(f.end(), robots.begin(), robots.end());
        i32(0);  // lasers
        i32(0);  // hints
        i32(0);  // switches
        f.push_back(static_cast<uint8_t>(playerX));
        f.push_back(static_cast<uint8_t>(playerY));
        f.insert(f.end(), 11, 0);
        i32(tiles.size() / 3);
        f.insert(f.end(), tiles.begin(), tiles.end());
        return f;
    }
};

// Floor with a wall every eighth cell of every eighth row, a pond of water and a field of
// burnable ground; robots of every kind spread over the board, all moving.
std::vector<uint8_t> Field(int size, int robots) {
    TFieldFile f(size, size);
    f.playerX = f.playerY = 1;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const size_t i = f.At(x, y);
            if (x % 8 == 7 && y % 8 == 7) {
                f.object[i] = 20;
            }
            if (x > size * 2 / 5 && x < size * 15 / 32 && y > size * 2 / 5 && y < size * 15 / 32) {
                f.ground[i] = 129;
            }
            if (x > size * 4 / 5 && y > size * 4 / 5 && (x + y) % 3 == 0) {
                f.ground[i] = 1;
            }
        }
    }
    // Robots on distinct cells, spread by two coprime strides over the inner board.
    const int span = size - 6;
    for (int r = 0; r < robots; ++r) {
        const int k = r * 7919;
        f.Robot(3 + (k % span), 3 + ((k / span) * 13 + r) % span, 1 + r % 7, 1 + r % 4,
                50 + r % 100, 1);
    }
    return f.Bytes();
}

// The kinds that change nothing on a bare floor: plain, fire, freezer and pusher robots.
// (A driller would open the rings, a wall-layer close them, a bomb robot never stops.)
int HarmlessKind(int i) {
    static const int kinds[4] = {1, 2, 3, 6};
    return kinds[i % 4];
}

// Picks `count` of `slots` places, spread evenly over them, in order.
template <class F>
void Spread(int count, int slots, F&& place) {
    count = std::min(count, slots);
    for (int i = 0; i < count; ++i) {
        place(static_cast<int>(static_cast<int64_t>(i) * slots / count));
    }
}

// Walled rings: rows of walls every third row and a wall all round, so each pair of rows
// between is a racetrack two cells wide with no wall inside. A robot on the upper row runs
// right, turns down at the end wall, runs left on the lower row and turns up at the other
// end: around and around. Robots sit two cells apart along the track (one cell apart, two
// would touch at the turns), all at 50 px/s, so they follow each other and never meet.
constexpr int kRingSize = 255;
constexpr int kRingTracks = (kRingSize - 3) / 3;       // the last rows stay wall
constexpr int kRingSlots = kRingSize - 2;              // every other cell of a 2 x 253 track
constexpr int kRingMost = kRingTracks * kRingSlots;    // 21,252

std::vector<uint8_t> Rings(int robots) {
    const int w = kRingSize;
    TFieldFile f(w, w);
    for (int y = 0; y < w; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool track = y % 3 != 0 && y <= 3 * kRingTracks && x > 0 && x < w - 1;
            if (!track) {
                f.object[f.At(x, y)] = 20;
            }
        }
    }
    f.playerX = f.playerY = 0;  // in the wall: out of every robot's way
    Spread(robots, kRingMost, [&](int slot) {
        const int track = slot / kRingSlots;
        const int along = 2 * (slot % kRingSlots);  // place on the track, clockwise from (1, top)
        const int top = 1 + 3 * track;
        if (along <= w - 3) {
            f.Robot(1 + along, top, HarmlessKind(slot), 2, 50, 1);
        } else {
            f.Robot(w - 2 - (along - (w - 2)), top + 1, HarmlessKind(slot), 4, 50, 1);
        }
    });
    return f.Bytes();
}

// Command-tile loops: four tiles on a 2 x 2 square (right, down, left, up) turn a robot
// around the square forever; two robots on opposite corners never meet, nor do robots of
// neighbouring squares. No wall anywhere: the tiles alone keep the robots on course. A free
// ring of cells round the board keeps every robot's leading cell on it.
constexpr int kLoopSize = 255;
constexpr int kLoopsAcross = (kLoopSize - 3) / 2;           // 126
constexpr int kLoopMost = 2 * kLoopsAcross * kLoopsAcross;  // 31,752

std::vector<uint8_t> Loops(int robots) {
    TFieldFile f(kLoopSize, kLoopSize);
    f.playerX = f.playerY = 0;
    const int loops = std::min((robots + 1) / 2, kLoopsAcross * kLoopsAcross);
    int left = robots;
    Spread(loops, kLoopsAcross * kLoopsAcross, [&](int loop) {
        const int x = 1 + 2 * (loop % kLoopsAcross);
        const int y = 1 + 2 * (loop / kLoopsAcross);
        f.Tile(x, y, 2);
        f.Tile(x + 1, y, 3);
        f.Tile(x + 1, y + 1, 4);
        f.Tile(x, y + 1, 1);
        f.Robot(x, y, HarmlessKind(loop), 2, 50, 1);
        if (--left > 0) {
            f.Robot(x + 1, y + 1, HarmlessKind(loop + 1), 4, 50, 1);
            --left;
        }
    });
    return f.Bytes();
}

// A board full of robots, every kind, all moving: 254 x 254 of them, the most a 255 x 255
// board's file holds with a ring left free.
std::vector<uint8_t> Packed() {
    TFieldFile f(255, 255);
    f.playerX = f.playerY = 254;
    for (int i = 0; i < 254 * 254; ++i) {
        f.Robot(i % 254, i / 254, 1 + i % 7, 1 + i % 4, 50, 1);
    }
    return f.Bytes();
}

constexpr int64_t kStart = 1000000;

std::shared_ptr<TLevel> Loaded(const std::vector<uint8_t>& file) {
    auto level = std::make_shared<TLevel>();
#if ENGINE_LEVEL_API
    level->LoadBytes(file);
    level->Begin(kStart);
#else
    CurrentLevel = level;
    level->LoadBytes(file);
    platform::SetManualClock(kStart);
    level->Begin();
#endif
    return level;
}

std::shared_ptr<TLevel> Loaded(int size, int robots) {
    return Loaded(Field(size, robots));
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

size_t Alive(const TLevel& level) {
    return level.GetRobots().GetList().Size();
}

// The share of the robots' passes that the rules skipped (and made good later), where they
// can say; 0 where they skip none.
template <class M>
auto SkippedShare(const M& robots, int) -> decltype(robots.GetSkippedPasses(), double()) {
    const auto all = static_cast<double>(robots.GetRobotPasses());
    return all > 0 ? static_cast<double>(robots.GetSkippedPasses()) / all : 0.0;
}
template <class M>
double SkippedShare(const M&, long) {
    return 0.0;
}

// Runs the level for `seconds` simulated seconds at 30 frames a second, timing the frames
// only, and reports the robots alive at the start and at the end and the state hash.
// What a run did, printed beside its time: the robots alive at its start and its end, and
// the state it ended in (two builds compared side by side must end in the same state, not
// just as fast).
void ReportWork(benchmark::State& state, size_t start, size_t left, uint64_t hash) {
    state.counters["robots_start"] = static_cast<double>(start);
    state.counters["robots_end"] = static_cast<double>(left);
    char label[40];
    std::snprintf(label, sizeof label, "hash %016llx", static_cast<unsigned long long>(hash));
    state.SetLabel(label);
}

void Simulate(benchmark::State& state, const std::vector<uint8_t>& file, int seconds) {
#if !ENGINE_LEVEL_API
    BoardView = std::make_shared<TBoardView>();
#endif
    size_t start = 0;
    size_t left = 0;
    uint64_t hash = 0;
    double skipped = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto level = Loaded(file);
        start = Alive(*level);
        state.ResumeTiming();
        for (int k = 1; k <= seconds * 30; ++k) {
            Frame(*level, kStart + k * 1000 / 30);
        }
        state.PauseTiming();
        left = Alive(*level);
        skipped = SkippedShare(level->GetRobots(), 0);
#if ENGINE_LEVEL_API
        hash = level->Hash();
#endif
        level.reset();
        state.ResumeTiming();
    }
    ReportWork(state, start, left, hash);
    state.counters["skipped_share"] = skipped;
    state.counters["x_real_time"] = benchmark::Counter(
        seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
#if !ENGINE_LEVEL_API
    CurrentLevel.reset();
    BoardView.reset();
#endif
}

// The crowded field: robots of every kind wrecking each other, fewer and fewer.
void Crowded(benchmark::State& state) {
    Simulate(state, Field(255, static_cast<int>(state.range(0))), 30);
}
BENCHMARK(Crowded)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// The bigger fields run fewer simulated seconds: the work per second stays the same.
int SecondsFor(int robots) {
    return robots <= 1000 ? 30 : robots <= 10000 ? 10 : 5;
}

void Rings(benchmark::State& state) {
    const int robots = static_cast<int>(state.range(0));
    Simulate(state, Rings(robots), SecondsFor(robots));
}
BENCHMARK(Rings)->Arg(100)->Arg(1000)->Arg(10000)->Arg(kRingMost)->Unit(benchmark::kMillisecond);

void TileLoops(benchmark::State& state) {
    const int robots = static_cast<int>(state.range(0));
    Simulate(state, Loops(robots), SecondsFor(robots));
}
BENCHMARK(TileLoops)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(kLoopMost)
    ->Unit(benchmark::kMillisecond);

// A level of 64,516 moving robots, read from its file and run for two frames: what starting
// it costs (the first frame only starts the robots' clock; in the second they take their
// first passes, and most of them wreck each other).
void PackedStart(benchmark::State& state) {
#if !ENGINE_LEVEL_API
    BoardView = std::make_shared<TBoardView>();
#endif
    const std::vector<uint8_t> file = Packed();
    size_t start = 0;
    size_t left = 0;
    uint64_t hash = 0;
    for (auto _ : state) {
        // The load is part of what is measured here.
        auto level = Loaded(file);
        start = Alive(*level);
        Frame(*level, kStart + 33);
        Frame(*level, kStart + 66);
        state.PauseTiming();
        left = Alive(*level);
#if ENGINE_LEVEL_API
        hash = level->Hash();
#endif
        level.reset();
        state.ResumeTiming();
    }
    ReportWork(state, start, left, hash);
#if !ENGINE_LEVEL_API
    CurrentLevel.reset();
    BoardView.reset();
#endif
}
BENCHMARK(PackedStart)->Unit(benchmark::kMillisecond);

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
