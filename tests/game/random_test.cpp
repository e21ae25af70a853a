/*
 * Checks the game's seeded generator: each value from next lies in 0..32767 and both ends are
 * reached, equal seeds give equal sequences, and fraction is the next value over 32768. The draw
 * helper reseeds before reading, so each call starts from a known state.
 */
#include "game/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<int> draw(uint32_t seed, int count)
{
    Game::Random::seed(seed);
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(Game::Random::next());
    return values;
}

TEST(RandomTest, StaysInFifteenBitsAndReachesBothEnds)
{
    Game::Random::seed(12345);
    int low = Game::Random::MAX, high = 0;
    // 2^20 draws (1048576) give each of the 32768 values many chances to appear.
    for (int i = 0; i < (1 << 20); ++i) {
        int value = Game::Random::next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 32767);
    EXPECT_EQ(Game::Random::MAX, 32767);
}

TEST(RandomTest, SameSeedSameSequence)
{
    EXPECT_EQ(draw(7, 100), draw(7, 100));
    EXPECT_EQ(draw(0, 100), draw(0, 100));
    EXPECT_NE(draw(7, 100), draw(8, 100));
}

TEST(RandomTest, FractionIsTheNextValueOver32768)
{
    std::vector<int> values = draw(99, 1000);
    // Reseeding with 99 replays the sequence draw just read, so each fraction pairs with its
    // value; 32767 / 32768 stays below 1.
    Game::Random::seed(99);
    for (int value : values) {
        float fraction = Game::Random::fraction();
        EXPECT_EQ(fraction, value / 32768.0f);
        EXPECT_GE(fraction, 0.0f);
        EXPECT_LT(fraction, 1.0f);
    }
}

} // namespace
