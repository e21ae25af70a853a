// The armoured enemy: its rests from the fifth field on, keeping to its own
// field once the base has fallen, and never stopping on tulben fields.
#include "game/uenemyarmored.h"

#include "game/turret.h"
#include "support/worldfixture.h"

#include <gtest/gtest.h>

#include <vector>

using Game::FieldPos;
using Game::Turret;
using Game::UEnemyArmored;
using Game::Unit;

namespace {

// Seconds per update, the unit that the rest counts below are measured in.
constexpr float STEP = 0.016f;

class Armored : public WorldTest {
protected:
    // Speed 200 gives 3.2 units a step, so walking takes little time next to the rests; the cast
    // returns null if spawning failed.
    UEnemyArmored* spawnAt(int x, int y)
    {
        Unit* unit = spawn(Unit::ARMORED, x, y);
        if (unit)
            unit->speed = 200.0f;
        return static_cast<UEnemyArmored*>(unit);
    }
};

} // namespace

// From 4 fields on, the rest is 0.25 * floor((n - 1) / 2) seconds capped at 2.5: n = 9 gives 4
// quarters, 1.0; n = 21 gives 10 quarters, the cap. Below 4 it is 0.
TEST(ArmoredRests, GrowAQuarterSecondEveryTwoFieldsFromTheFifthUpToTwoAndAHalf)
{
    struct Case {
        int n;
        float rest;
    };
    const Case cases[] = { { 0, 0.0f }, { 3, 0.0f }, { 4, 0.25f }, { 5, 0.5f }, { 6, 0.5f }, { 7, 0.75f },
        { 8, 0.75f }, { 9, 1.0f }, { 19, 2.25f }, { 20, 2.25f }, { 21, 2.5f }, { 22, 2.5f }, { 1000, 2.5f } };
    for (const Case& c : cases)
        EXPECT_EQ(c.rest, UEnemyArmored::restBefore(c.n)) << c.n;
}

// On a 12x1 board the unit walks from (11,0) to the base; each time fieldsWalked rises, the unit
// stands still for that step and its new rest is recorded.
TEST_F(Armored, RestsBeforeWalkingToItsFifthWaypointAndEachOneAfterStillInItsWalk)
{
    ASSERT_TRUE(makeBoard(12, 1));
    UEnemyArmored* unit = spawnAt(11, 0);
    ASSERT_NE(nullptr, unit);
    std::vector<float> rests;
    int standingSteps = 0;
    for (int i = 0; i < 2000 && unit->health > 0.0f; ++i) {
        const int walked = unit->fieldsWalked;
        const Vec4 at = unit->position;
        const bool resting = unit->rest > 0.0f;
        unit->update(STEP);
        // Each choice adds exactly one walked field, and the choosing step never moves the unit.
        if (unit->fieldsWalked != walked) {
            EXPECT_EQ(walked + 1, unit->fieldsWalked);
            EXPECT_EQ(at, unit->position);
            rests.push_back(unit->rest);
        }
        if (resting) {
            ++standingSteps;
            EXPECT_EQ(at, unit->position);
            // A resting unit keeps animation 1, the same one it walks in.
            EXPECT_EQ(unit->sprite.sprite->getAnimation(1u), unit->sprite.animation);
        }
    }
    EXPECT_EQ(0.0f, unit->health);
    // One waypoint per field from (10,0) to (0,0).
    const std::vector<float> expected = { 0, 0, 0, 0, 0.25f, 0.5f, 0.5f, 0.75f, 0.75f, 1.0f, 1.0f };
    // The k-th recorded rest equals restBefore(k), so a rest is set from the count before the new
    // field is added.
    EXPECT_EQ(expected, rests);
    // 4.75 s of rests at 0.016 s a step, each up to a step more.
    EXPECT_NEAR(4.75f / STEP, standingSteps, 7);
}

// With the base at 0 health, a unit that has walked 10 fields chooses its own field as waypoint
// and rests restBefore(10), 1.0 s. It then stays on that field for 1000 steps while every new
// choice still adds to fieldsWalked.
TEST_F(Armored, AfterTheBaseHasFallenItKeepsToItsOwnFieldStillResting)
{
    ASSERT_TRUE(makeBoard(5, 5));
    level.getField(FieldPos(0, 0))->building->health = 0.0f;
    UEnemyArmored* unit = spawnAt(2, 3);
    ASSERT_NE(nullptr, unit);
    unit->fieldsWalked = 10;
    unit->update(STEP);
    EXPECT_EQ(FieldPos(2, 3), level.fieldAt(unit->waypoint));
    EXPECT_EQ(UEnemyArmored::restBefore(10), unit->rest);
    for (int i = 0; i < 1000; ++i) {
        unit->update(STEP);
        ASSERT_EQ(FieldPos(2, 3), level.fieldAt(unit->position));
        ASSERT_EQ(FieldPos(2, 3), level.fieldAt(unit->waypoint));
    }
    EXPECT_GT(unit->fieldsWalked, 11);
}

// A unit spawned on a level-5 tulben field takes the next field, (2,0), as its waypoint instead of
// its own, and starts with no rest.
TEST_F(Armored, NeverStopsOnATulbenFieldWithTulbens)
{
    ASSERT_TRUE(makeBoard(5, 1));
    Turret* field = build(3, 0, Turret::TULBEN_FIELD);
    ASSERT_NE(nullptr, field);
    field->upgradeLevel = 5;
    UEnemyArmored* unit = spawnAt(3, 0);
    ASSERT_NE(nullptr, unit);
    unit->update(STEP);
    EXPECT_EQ(FieldPos(2, 0), level.fieldAt(unit->waypoint));
    EXPECT_EQ(0.0f, unit->rest);
}
