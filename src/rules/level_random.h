#pragma once
// The level's own random source: seeded, copied with the level and part of its state, so
// that a level restored from a snapshot draws the same numbers as the run it was taken from.
// (splitmix64: tiny, fast and well mixed; nothing here needs more.)
#include <cstdint>

class TLevelRandom {
  public:
    void Seed(uint64_t seed) { state = seed; }
    uint64_t GetState() const { return state; }
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A whole number from low to high, both included.
    int Between(int low, int high) {
        if (high <= low) {
            return low;
        }
        const uint64_t span = static_cast<uint64_t>(high - low) + 1;
        return low + static_cast<int>(Next() % span);
    }

  private:
    uint64_t state = 1;
};
