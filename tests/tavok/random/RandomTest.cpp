#include "tavok/random/Random.h"

#include <gtest/gtest.h>

namespace tavok
{
namespace
{

TEST(RandomTest, FollowsTheClassicSequenceFromItsSeed)
{
    // The C library's generator with this formula gives 41, 18467, 6334 after seed 1.
    srand(1);
    EXPECT_EQ(rand(), 41);
    EXPECT_EQ(rand(), 18467);
    EXPECT_EQ(rand(), 6334);
    srand(1);
    EXPECT_EQ(rand(), 41);
}

TEST(RandomTest, StaysInsideTheFifteenBitRange)
{
    srand(0xFFFFFFFFu);
    for (int i = 0; i < 10000; ++i)
    {
        const int value = rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, rand_max);
    }
}

} // namespace
} // namespace tavok
