// The rules mask and the building catalogue: what the rest of the game reads
// from them.
#include "game/rules.h"

#include "game/turret.h"

#include <gtest/gtest.h>

using Game::Turret;

namespace {

class Rules : public ::testing::Test {
protected:
    // Resets the global mask after each test so bits set here do not carry into later tests.
    void TearDown() override { Game::setRules(0); }
};

} // namespace

TEST_F(Rules, HasRuleWantsEveryBitOfTheMask)
{
    Game::setRules(Game::Rule::BUILD_COSTS);
    // A mask of 0 asks for no bit, so it holds whatever rules are set.
    EXPECT_TRUE(Game::hasRule(0));
    EXPECT_TRUE(Game::hasRule(Game::Rule::BUILD_COSTS));
    // Every bit of the asked mask must be set; having one of the two is not enough.
    EXPECT_FALSE(Game::hasRule(Game::Rule::BUILD_COSTS | Game::Rule::ENEMY_SPAWNING));
    Game::addRules(Game::Rule::ENEMY_SPAWNING);
    // With both bits now set, 3 holds; removing BUILD_COSTS below makes it fail again.
    EXPECT_TRUE(Game::hasRule(3));
    Game::removeRules(Game::Rule::BUILD_COSTS);
    EXPECT_FALSE(Game::hasRule(3));
    EXPECT_EQ(Game::Rule::ENEMY_SPAWNING, Game::getRules());
}

TEST_F(Rules, AddingABitTwiceSetsItOnce)
{
    Game::setRules(0);
    Game::addRules(16);
    // Adding ORs the bit in, so a repeat leaves the mask at 16.
    Game::addRules(16);
    EXPECT_EQ(16, Game::getRules());
}

TEST(Catalogue, CostsByType)
{
    struct Row {
        int type;
        float build, upgrade, remove;
    };
    // Types outside the catalogue, 7 and -1, read 0 for every cost, as do the base, the field and
    // the spawner.
    const Row rows[] = {
        { Turret::PLAYER_BASE, 0, 0, 0 },
        { Turret::TULBEN_FIELD, 0, 0, 0 },
        { Turret::SINGLE_TARGET, 5, 4, -2.5f },
        { Turret::AREA_OF_EFFECT, 25, 12.5f, -12.5f },
        { Turret::MINE, 2, 1, 10 },
        { Turret::SPAWNER, 0, 0, 0 },
        { 7, 0, 0, 0 },
        { -1, 0, 0, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(row.build, Turret::getBuildCost(row.type));
        // Upgrade and removal costs do not depend on the level.
        for (int level : { 0, 3 }) {
            EXPECT_EQ(row.upgrade, Turret::getUpgradeCost(row.type, level));
            EXPECT_EQ(row.remove, Turret::getRemoveCost(row.type, level));
        }
    }
}

TEST(Catalogue, UpkeepByTypeAndLevel)
{
    struct Row {
        int type, level;
        float upkeep;
    };
    // Base upkeep steps with level: 0 up to level 2, 0.005 from 3 to 5, 0.01 at 6; the mine's is
    // negative and doubles from level 0 to 1; type 9 gives 0.
    const Row rows[] = {
        { Turret::PLAYER_BASE, 0, 0 },
        { Turret::PLAYER_BASE, 2, 0 },
        { Turret::PLAYER_BASE, 3, 0.005f },
        { Turret::PLAYER_BASE, 5, 0.005f },
        { Turret::PLAYER_BASE, 6, 0.01f },
        { Turret::TULBEN_FIELD, 4, 0 },
        { Turret::SINGLE_TARGET, 0, 0.01f },
        { Turret::SINGLE_TARGET, 3, 0.04f },
        { Turret::AREA_OF_EFFECT, 0, 0.05f },
        { Turret::AREA_OF_EFFECT, 2, 0.15f },
        { Turret::MINE, 0, -0.1f },
        { Turret::MINE, 1, -0.2f },
        { Turret::SPAWNER, 0, 0 },
        { 9, 1, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.type << " at " << row.level);
        // FLOAT_EQ allows a few ulps, since values like 0.005 are not exact in binary, while the
        // costs above are exact halves and use EXPECT_EQ.
        EXPECT_FLOAT_EQ(row.upkeep, Turret::getUpkeepFor(row.type, row.level));
    }
}
