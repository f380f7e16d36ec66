// The prover's table of seen states: a key goes in once, whatever its value, and none is lost
// as the table grows.
#include <gtest/gtest.h>

#include <cstdint>

#include "prove/key_set.h"

TEST(ProverKeySet, TakesEachKeyOnceThroughGrowthAndKeepsZeroApart) {
    TKeySet set;
    EXPECT_TRUE(set.Insert(0));
    EXPECT_FALSE(set.Insert(0));
    // Keys that share their low bits, their high bits, or both extremes.
    const uint64_t odd[] = {1, UINT64_MAX, uint64_t{1} << 63, uint64_t{1} << 20, 1024, 2048};
    for (const uint64_t key : odd) {
        EXPECT_TRUE(set.Insert(key)) << key;
    }
    // Enough keys to double the table several times, each inserted twice.
    for (uint64_t i = 1; i <= 20000; ++i) {
        const uint64_t key = i * 0x100000001ull;
        ASSERT_TRUE(set.Insert(key)) << i;
        ASSERT_FALSE(set.Insert(key)) << i;
    }
    for (const uint64_t key : odd) {
        EXPECT_FALSE(set.Insert(key)) << key;
    }
    EXPECT_FALSE(set.Insert(0));
    EXPECT_EQ(set.size(), 1u + 6u + 20000u);
}
