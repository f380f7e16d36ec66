/*
 * Keeps one shared stream of pseudo-random numbers in four words of state. Seeding and restoring
 * overwrite those words, while saving copies them without advancing. Real and integer draws step
 * the same stream, so one extra draw shifts what follows.
 */
#include "platform/random.h"

namespace platform {
namespace {
// splitmix64 to spread the seed, then xoshiro256**: small, fast and the same on every
// compiler, unlike the standard distributions.
uint64_t state[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 1};

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t Next() {
    const uint64_t result = Rotl(state[1] * 5, 7) * 9;
    const uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 45);
    return result;
}
}  // namespace

void SeedRandom(uint64_t seed) {
    for (auto& s : state) {
        s = SplitMix(seed);
    }
}

TRandomState SaveRandom() {
    TRandomState saved;
    for (int i = 0; i < 4; ++i) {
        saved.words[i] = state[i];
    }
    return saved;
}

void RestoreRandom(const TRandomState& saved) {
    for (int i = 0; i < 4; ++i) {
        state[i] = saved.words[i];
    }
}

double RandomReal(double lo, double hi) {
    // The top 53 bits fit a double exactly, and dividing by 2^53 keeps unit below 1.
    const double unit = static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
    return lo + (hi - lo) * unit;
}

int RandomInt(int lo, int hi) {
    if (hi <= lo) {
        // No step is taken here, so the stream stays where it was.
        return lo;
    }
    // Widened before subtracting so that no pair of bounds overflows: -2 and 3 give a span of 6.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    return static_cast<int>(lo + static_cast<int64_t>(Next() % span));
}

}  // namespace platform
