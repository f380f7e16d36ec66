// The 30 Hz frame timer over 10 s of real time: its average rate must be exactly 30 ticks a
// second, with no drift building up however late single wake-ups are.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "platform/timer.h"

namespace {

void RunTimer(benchmark::State& state, bool busyFrames) {
    constexpr int Hertz = 30;
    constexpr int Seconds = 10;
    for (auto _ : state) {
        platform::TFrameTimer timer(Hertz);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < Hertz * Seconds; ++i) {
            if (busyFrames) {
                // A frame's own work takes part of the period, differently each time.
                std::this_thread::sleep_for(std::chrono::milliseconds(5 + (i * 7) % 20));
            }
            timer.Wait();
        }
        const double elapsedMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        state.counters["ticks"] = static_cast<double>(timer.GetTicks());
        state.counters["ticks_per_s"] = timer.GetTicks() * 1000.0 / elapsedMs;
        // How far the last tick came after its exact due time.
        state.counters["drift_ms"] = elapsedMs - Seconds * 1000.0;
    }
}

void BM_FrameTimerIdle(benchmark::State& state) {
    RunTimer(state, false);
}
void BM_FrameTimerBusyFrames(benchmark::State& state) {
    RunTimer(state, true);
}

BENCHMARK(BM_FrameTimerIdle)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameTimerBusyFrames)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
