// The player base: its level from the board share, its zone, its upkeep,
// the acolytes it sends while souls wait, and the teardown after its fall.
#include "game/tplayerbase.h"

#include "game/particleemitter.h"
#include "game/turret.h"
#include "game/unit.h"
#include "support/worldfixture.h"

#include <gtest/gtest.h>

#include <vector>

using Game::FieldPos;
using Game::TPlayerBase;
using Game::Turret;
using Game::Unit;
using Game::Owner::NEUTRAL;
using Game::Owner::PLAYER;

namespace {

class PlayerBase : public WorldTest {
protected:
    TPlayerBase& base() { return static_cast<TPlayerBase&>(*level.getField(FieldPos(0, 0))->building); }
    // Claims fields for the player by hand, rows from the bottom of the
    // board upwards, until the player owns `count` fields.
    void ownFields(uint32_t count)
    {
        for (int y = level.getHeight() - 1; y >= 0 && level.playerFieldCount < count; --y) {
            for (int x = level.getWidth() - 1; x >= 0 && level.playerFieldCount < count; --x) {
                if (level.getOwner(FieldPos(x, y)) == NEUTRAL)
                    level.claimField(FieldPos(x, y), PLAYER);
            }
        }
    }
};

} // namespace

TEST(PlayerBaseLevels, TheLevelFollowsTheShare)
{
    struct Case {
        float share;
        int level;
    };
    const Case cases[] = { { 0.0f, 0 }, { 0.29f, 0 }, { 0.3f, 1 }, { 0.549f, 1 }, { 0.55f, 2 }, { 0.75f, 3 },
        { 0.9f, 4 }, { 0.949f, 4 }, { 0.95f, 5 }, { 1.0f, 5 } };
    for (const Case& c : cases)
        EXPECT_EQ(c.level, TPlayerBase::levelForShare(c.share)) << c.share;
}

TEST_F(PlayerBase, TulbenFieldsDoNotCountTowardsTheShare)
{
    ASSERT_TRUE(makeBoard(10, 10));
    ASSERT_NE(nullptr, build(9, 9, Turret::TULBEN_FIELD));
    ASSERT_NE(nullptr, build(8, 9, Turret::TULBEN_FIELD));
    ownFields(31);
    level.update(0.016f);
    EXPECT_EQ(0, base().upgradeLevel);

    ownFields(33);
    level.update(0.016f);
    EXPECT_EQ(1, base().upgradeLevel);
    // Still the 3x3 zone (on the board: 2x2 in the corner).
    EXPECT_EQ(4u, base().claimedFields.size());
    EXPECT_EQ(NEUTRAL, level.getOwner(FieldPos(2, 2)));
}

TEST_F(PlayerBase, FromLevelThreeTheZoneIsFiveByFiveAndShrinksBackAgain)
{
    ASSERT_TRUE(makeBoard(10, 10));
    // Another building's claim on a field of the outer ring.
    level.claimField(FieldPos(2, 1), PLAYER);
    ownFields(80);
    level.update(0.016f);
    ASSERT_EQ(3, base().upgradeLevel);
    EXPECT_EQ(9u, base().claimedFields.size());
    EXPECT_EQ(PLAYER, level.getOwner(FieldPos(2, 2)));
    EXPECT_EQ(2, level.getField(FieldPos(2, 1))->claimCount);

    // Down to level 2: the ring goes back, but for the field held twice.
    for (int x = 0; x < 10; ++x)
        level.releaseField(FieldPos(x, 9), PLAYER);
    level.update(0.016f);
    ASSERT_EQ(2, base().upgradeLevel);
    EXPECT_EQ(4u, base().claimedFields.size());
    EXPECT_EQ(NEUTRAL, level.getOwner(FieldPos(2, 2)));
    EXPECT_EQ(NEUTRAL, level.getOwner(FieldPos(0, 2)));
    EXPECT_EQ(PLAYER, level.getOwner(FieldPos(2, 1)));
    EXPECT_EQ(1, level.getField(FieldPos(2, 1))->claimCount);
}

TEST_F(PlayerBase, UpkeepByLevel)
{
    ASSERT_TRUE(makeBoard(6, 6));
    TPlayerBase& home = base();
    ASSERT_EQ(4u, level.playerFieldCount);
    // At level 0 the base gives back what the owned fields cost.
    EXPECT_FLOAT_EQ(-0.02f, home.getUpkeep());
    EXPECT_FLOAT_EQ(0.0f, level.getUpkeep(false));
    const float upkeep[] = { -0.02f, 0.0f, 0.0f, 0.005f, 0.005f, 0.005f };
    for (int l = 0; l <= 5; ++l) {
        home.upgradeLevel = l;
        EXPECT_FLOAT_EQ(upkeep[l], home.getUpkeep()) << l;
    }
    EXPECT_EQ(10.0f - 5.0f, home.getInterval());
}

TEST_F(PlayerBase, AcolytesLeaveOneIntervalApartWhileSoulsWait)
{
    struct Case {
        uint32_t owned;
        int level;
        float interval;
    };
    // Owning the whole board brings the base to level 5.
    const Case cases[] = { { 4, 0, 10.0f }, { 100, 5, 5.0f } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_TRUE(makeBoard(10, 10));
        ownFields(c.owned);
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(level.addCollectible(Vec4(100, 100, 0, 0), 1));
        // The timer has run out: the first acolyte leaves at once.
        base().timer = 0.0f;
        std::vector<int> departures;
        for (int step = 1; step <= 3000; ++step) {
            const size_t before = level.units.size();
            level.update(0.016f);
            if (level.units.size() > before) {
                departures.push_back(step);
                // Held where it left, so that it does not go on to the souls
                // waiting for the next ones.
                EXPECT_FLOAT_EQ(0.6f * level.getFieldDiagonal(), level.units.back()->speed);
                level.units.back()->speed = 0.0f;
            }
        }
        EXPECT_EQ(c.level, base().upgradeLevel);
        ASSERT_EQ(4u, departures.size());
        EXPECT_EQ(1, departures[0]);
        // One interval apart, give or take the steps in which the timer
        // runs out and the acolyte leaves.
        for (size_t i = 1; i < departures.size(); ++i)
            EXPECT_NEAR(c.interval, (departures[i] - departures[i - 1]) * 0.016f, 0.033f);
        EXPECT_EQ(0, level.unclaimedSouls);
        const Unit& acolyte = *level.units[0];
        EXPECT_EQ(1.0f, acolyte.health);
        level.units.clear();
    }
}

TEST_F(PlayerBase, AfterTheFallTowersGoNearestFirstEveryHalfSecond)
{
    ASSERT_TRUE(makeBoard(6, 6));
    ASSERT_NE(nullptr, build(1, 1, Turret::SINGLE_TARGET));
    ASSERT_NE(nullptr, build(1, 2, Turret::SINGLE_TARGET));
    ASSERT_NE(nullptr, build(2, 1, Turret::MINE));
    ASSERT_NE(nullptr, build(0, 1, Turret::TULBEN_FIELD));
    ASSERT_NE(nullptr, build(3, 3, Turret::TULBEN_FIELD));
    ASSERT_NE(nullptr, build(5, 5, Turret::SPAWNER));
    // The burrow's first step hands its own fountain to the level.
    run(1);
    TPlayerBase& home = base();
    home.upgradeLevel = 3;
    home.claimFields();
    home.health = 0.0f;
    home.timer = 0.0f;

    // (1,1) is one field away; of the two two fields away, (2,1) comes
    // first in row order.
    const FieldPos order[] = { FieldPos(1, 1), FieldPos(2, 1), FieldPos(1, 2) };
    std::vector<int> gone(3, 0);
    for (int step = 1; step <= 100; ++step) {
        level.update(0.016f);
        for (int i = 0; i < 3; ++i) {
            if (gone[i] || level.getField(order[i])->building)
                continue;
            gone[i] = step;
            // A green fountain on the field.
            const Game::ParticleEmitter& burst = *level.particleEmitters.back();
            EXPECT_EQ("sprite/particle_green.xml", burst.sprite.sprite->file);
            EXPECT_EQ(Game::ParticleEmitter::FOUNTAIN, burst.mode);
            EXPECT_EQ(level.fieldCentre(order[i]), burst.position);
            EXPECT_EQ(100u, burst.capacity);
        }
        if (step == 2) {
            // No tear-down in this step: the fallen base shrinks to 3x3.
            EXPECT_EQ(0, home.upgradeLevel);
            EXPECT_EQ(4u, home.claimedFields.size());
        }
    }
    EXPECT_EQ(1, gone[0]);
    EXPECT_EQ(33, gone[1]);
    EXPECT_EQ(65, gone[2]);
    // The tulben fields, the burrow and the base stay.
    EXPECT_EQ(3u, level.playerBuildingCount);
    EXPECT_EQ(1u, level.spawnerCount);
    // No acolyte leaves a fallen base.
    ASSERT_TRUE(level.addCollectible(Vec4(100, 100, 0, 0), 1));
    run(700);
    EXPECT_TRUE(level.units.empty());
}
