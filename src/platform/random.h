#pragma once
// The game's one random generator. Seeded once at start-up from the clock; tests and the
// headless runner seed it themselves so that runs repeat exactly.
#include <cstdint>

namespace platform {

void SeedRandom(uint64_t seed);
// The generator's whole state, so that a run played aside (a solution counted off-screen)
// leaves the game's own sequence where it was.
struct TRandomState {
    uint64_t words[4] = {};
};
TRandomState SaveRandom();
void RestoreRandom(const TRandomState& saved);
// A uniform real in [lo, hi) (lo when the bounds are equal).
double RandomReal(double lo, double hi);
// A uniform integer in lo..hi, both ends included (lo when hi < lo).
int RandomInt(int lo, int hi);

}  // namespace platform
