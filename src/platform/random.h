#pragma once
// The game's one random generator. Seeded once at start-up from the clock; tests and the
// headless runner seed it themselves so that runs repeat exactly.
#include <cstdint>

namespace platform {

void SeedRandom(uint64_t seed);
// A uniform real in [lo, hi) (lo when the bounds are equal).
double RandomReal(double lo, double hi);
// A uniform integer in lo..hi, both ends included (lo when hi < lo).
int RandomInt(int lo, int hi);

}  // namespace platform
