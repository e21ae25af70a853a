// Souls: their decay, their rise after delivery, a sprite that cannot be
// loaded, and the level letting risen souls go.
#include "game/collectible.h"

#include "engine/graphics/spritemanager.h"
#include "support/logcapture.h"
#include "support/worldfixture.h"

#include <gtest/gtest.h>

using Game::Collectible;

namespace {

// A WorldTest fixture whose step advances one collectible by 0.016 s per call.
class Soul : public WorldTest {
protected:
    void step(Collectible& soul, int steps)
    {
        for (int i = 0; i < steps; ++i)
            soul.update(0.016f);
    }
};

} // namespace

TEST_F(Soul, KeepsItsValueTenSecondsThenLosesATenthPerSecondDownToATenth)
{
    Collectible soul;
    ASSERT_TRUE(soul.init(Vec4(10, 20, 0, 0), 3.0f));
    EXPECT_EQ(Vec4(10, 20, 0, 0), soul.position);
    // 620 steps are 9.92 s, still inside the first ten seconds, so the value is untouched.
    step(soul, 620);
    EXPECT_EQ(3.0f, soul.value);
    // 20 s after it appeared: 1.0 less.
    step(soul, 630);
    // 1250 steps in all are 20 s: ten seconds of decay at 0.1 per second take 3.0 to 2.0.
    EXPECT_NEAR(2.0f, soul.value, 0.005f);
    step(soul, 5000);
    EXPECT_LE(soul.value, 0.1f);
    // The lower bound allows one step's loss, 0.1 × 0.016 = 0.0016, below the floor of 0.1.
    EXPECT_GT(soul.value, 0.1f - 0.0016f);
    EXPECT_TRUE(soul.alive);
}

TEST_F(Soul, ADeliveredSoulRisesAndIsGoneAboveTwoHundredFiftySix)
{
    Collectible soul;
    ASSERT_TRUE(soul.init(Vec4(), 1.0f));
    soul.rising = true;
    step(soul, 124);
    EXPECT_TRUE(soul.alive);
    // At 128 units per second, 124 steps reach z ≈ 253.95, still below 256.
    EXPECT_NEAR(124 * 0.016f * 128.0f, soul.position.z, 0.01f);
    // Three more steps reach about 260.1, past 256.
    step(soul, 3);
    EXPECT_FALSE(soul.alive);
}

TEST_F(Soul, ASoulWithoutItsSpriteIsNotLaid)
{
    ASSERT_TRUE(makeBoard(2, 2, false));
    // Makes the next sprite load fail; it is reset to 0 before the checks, so later loads work.
    Engine::Graphics::SpriteManager::failAllocations(1);
    LogCapture log;
    EXPECT_FALSE(level.addCollectible(Vec4(), 1.0f));
    Engine::Graphics::SpriteManager::failAllocations(0);
    EXPECT_TRUE(log.has("ERR: Nie udalo sie wczytac sprite"));
    EXPECT_TRUE(log.has("WARN: Nie udalo sie zainicjowac zbierajki"));
    EXPECT_TRUE(level.souls.empty());
    EXPECT_EQ(0, level.unclaimedSouls);
}

TEST_F(Soul, TheLevelLetsRisenSoulsGo)
{
    ASSERT_TRUE(makeBoard(2, 2));
    ASSERT_TRUE(level.addCollectible(Vec4(), 1.0f));
    ASSERT_TRUE(level.addCollectible(Vec4(), 2.0f));
    level.souls[0]->rising = true;
    // The rising soul with value 1 is removed, and the one with value 2 stays.
    run(130);
    ASSERT_EQ(1u, level.souls.size());
    EXPECT_EQ(2.0f, level.souls[0]->value);
}
