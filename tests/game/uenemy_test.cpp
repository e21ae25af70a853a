// What both enemies share: the hit table with its flashes and souls, the
// first step choosing a waypoint, the walk along the path into the base's
// field, the standing timers, a tower blocking the way, a zero-length step.
#include "game/uenemy.h"

#include "game/collectible.h"
#include "game/random.h"
#include "game/rules.h"
#include "game/turret.h"
#include "game/uenemyarmored.h"
#include "game/uenemyinfantry.h"
#include "support/allocationcounter.h"
#include "support/mathexpect.h"
#include "support/worldfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Game::FieldPos;
using Game::Random;
using Game::Turret;
using Game::Unit;

namespace {

// Seconds per update; at speed 50 one step covers 50 * 0.016 = 0.8 units, the figure checked after
// the first move.
constexpr float STEP = 0.016f;

class Enemy : public WorldTest {
protected:
    // Calls update steps times with the fixed STEP.
    static void step(Unit& unit, int steps)
    {
        for (int i = 0; i < steps; ++i)
            unit.update(STEP);
    }
    // The seconds the enemy stands still, whichever kind it is.
    static float& standing(Unit& unit)
    {
        if (unit.getKind() == Unit::ARMORED)
            return static_cast<Game::UEnemyArmored&>(unit).rest;
        return static_cast<Game::UEnemyInfantry&>(unit).pause;
    }
    // The offset of the next waypoint: the first two fractions drawn after
    // seeding the game's generator with seed, spread over a 64-unit field.
    static Vec4 offsetAfterSeed(uint32_t seed)
    {
        Random::seed(seed);
        const float fx = Random::fraction();
        const float fy = Random::fraction();
        Random::seed(seed);
        return Vec4((fx * 64.0f - 32.0f) * 0.45f, (fy * 64.0f - 32.0f) * 0.45f, 0.0f, 0.0f);
    }
};

const int KINDS[] = { Unit::INFANTRY, Unit::ARMORED };

} // namespace

// The health lost gives each multiplier: infantry take mine damage at 1.25x, armour takes
// single-target at 1.5x, area at 0.25x and mine at 0.75x, and unknown kinds such as 7, -1 or 3 hit
// at 1x. The flash is half the multiplier in every row except the armoured single-target hit,
// which still flashes 0.5.
TEST_F(Enemy, AHitTakesHealthByKindAndTintsTheUnit)
{
    ASSERT_TRUE(makeBoard(4, 4));
    struct Case {
        int kind;
        int damageKind;
        float damage;
        float lost;
        float flash;
    };
    const Case cases[] = {
        { Unit::INFANTRY, Unit::DAMAGE_SINGLE, 1.0f, 1.0f, 0.5f },
        { Unit::INFANTRY, Unit::DAMAGE_AREA, 1.0f, 1.0f, 0.5f },
        { Unit::INFANTRY, Unit::DAMAGE_MINE, 2.0f, 2.5f, 0.625f },
        { Unit::INFANTRY, 7, 1.0f, 1.0f, 0.5f },
        { Unit::INFANTRY, -1, 1.0f, 1.0f, 0.5f },
        { Unit::ARMORED, Unit::DAMAGE_SINGLE, 1.0f, 1.5f, 0.5f },
        { Unit::ARMORED, Unit::DAMAGE_AREA, 1.0f, 0.25f, 0.125f },
        { Unit::ARMORED, Unit::DAMAGE_MINE, 2.0f, 1.5f, 0.375f },
        { Unit::ARMORED, 3, 1.0f, 1.0f, 0.5f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", damage kind " << c.damageKind);
        // Each case spawns a fresh unit with 10 health on the same board, so maxHealth stays 10
        // while health drops.
        Unit* unit = spawn(c.kind, 2, 2, 10.0f);
        ASSERT_NE(nullptr, unit);
        unit->hit(c.damageKind, c.damage);
        EXPECT_FLOAT_EQ(10.0f - c.lost, unit->health);
        EXPECT_EQ(c.flash, unit->hitFlash);
        EXPECT_EQ(10.0f, unit->maxHealth);
    }
    // Nobody died: no soul.
    EXPECT_TRUE(level.souls.empty());
}

// Every case lands on exactly 0 health, for example 2.0 mine damage on 2.5 infantry health at
// 1.25x, or 16 area damage on armour at 0.25x, giving 4; the soul is worth the maximum health, 4
// for infantry and 6 for armour.
TEST_F(Enemy, AKillingHitLeavesASoulOfTheMaximumHealthArmourHalfAsMuchAgain)
{
    ASSERT_TRUE(makeBoard(4, 4));
    struct Case {
        int kind;
        int damageKind;
        float health;
        float damage;
        float soul;
    };
    // Each hit leaves health exactly 0; the maximum health is 4.
    const Case cases[] = {
        { Unit::INFANTRY, Unit::DAMAGE_SINGLE, 4.0f, 4.0f, 4.0f },
        { Unit::INFANTRY, Unit::DAMAGE_MINE, 2.5f, 2.0f, 4.0f },
        { Unit::ARMORED, Unit::DAMAGE_AREA, 4.0f, 16.0f, 6.0f },
        { Unit::ARMORED, Unit::DAMAGE_MINE, 1.5f, 2.0f, 6.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", damage kind " << c.damageKind);
        // Souls and the unclaimed count are reset for each case, because the checks read the first
        // soul and count from zero.
        level.souls.clear();
        level.unclaimedSouls = 0;
        Unit* unit = spawn(c.kind, 1, 2, 4.0f);
        ASSERT_NE(nullptr, unit);
        // The unit is moved to a known spot so the soul's position can be compared with it.
        unit->position = Vec4(70, 150, 0, 0);
        unit->health = c.health;
        unit->hit(c.damageKind, c.damage);
        EXPECT_EQ(0.0f, unit->health);
        ASSERT_EQ(1u, level.souls.size());
        EXPECT_EQ(c.soul, level.souls[0]->value);
        EXPECT_EQ(Vec4(70, 150, 0, 0), level.souls[0]->position);

        // A hit on the dead lowers its health further and leaves another.
        unit->hit(Unit::DAMAGE_SINGLE, 1.0f);
        EXPECT_LT(unit->health, 0.0f);
        EXPECT_EQ(2u, level.souls.size());
        // The unclaimed count follows both souls, the one from the kill and the one from the extra
        // hit.
        EXPECT_EQ(2, level.unclaimedSouls);
    }
}

// From (2,3) the next field on the path is (1,3); the first update only picks a waypoint near its
// centre, moved by the random offset, and the second update covers one step's distance.
TEST_F(Enemy, TheFirstStepChoosesAWaypointNearTheNextFieldWithoutMoving)
{
    ASSERT_TRUE(makeBoard(4, 4));
    for (int kind : KINDS) {
        SCOPED_TRACE(kind);
        Unit* unit = spawn(kind, 2, 3);
        ASSERT_NE(nullptr, unit);
        unit->speed = 50.0f;
        const Vec4 start = unit->position;
        // Seeding with kind * 11 makes each kind draw its own known fractions, which the helper
        // has already turned into the expected offset.
        const Vec4 offset = offsetAfterSeed(kind * 11u);
        unit->update(STEP);
        EXPECT_EQ(start, unit->position);
        EXPECT_TRUE(vecNear(unit->waypoint, level.fieldCentre(FieldPos(1, 3)) + offset));
        // The bound 14.4 is 32 * 0.45, the largest offset the helper's formula can give.
        EXPECT_LE(std::fabs(offset.x), 14.4f);
        // Then it walks towards it.
        unit->update(STEP);
        EXPECT_NEAR(0.8f, (unit->position - start).length4(), 1e-4f);
    }
}

// An enemy sent from (3,2) must cross exactly the fields of level.getPath and, on reaching the
// base's field, end with 0 health and no soul. It costs the base 1.0 health only when HEALTH_LOSS
// is set; the last case sets every other bit of the low byte and costs nothing.
TEST_F(Enemy, WalksItsPathIntoTheBaseFieldAndIsSpentThereWithoutASoul)
{
    struct Case {
        int kind;
        int rules;
        float healthLost;
    };
    const Case cases[] = {
        { Unit::INFANTRY, 0, 0.0f },
        { Unit::INFANTRY, Game::Rule::HEALTH_LOSS, 1.0f },
        { Unit::ARMORED, Game::Rule::HEALTH_LOSS, 1.0f },
        { Unit::ARMORED, ~Game::Rule::HEALTH_LOSS & 0xff, 0.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", rules " << c.rules);
        ASSERT_TRUE(makeBoard(4, 4));
        Game::setRules(c.rules);
        Turret* base = level.getField(FieldPos(0, 0))->building;
        const float baseHealth = base->health;
        std::vector<FieldPos> path;
        // The path is compared with walked, which starts at (3,2), so getPath is expected to list
        // the starting field as well.
        level.getPath(level.fieldCentre(FieldPos(3, 2)), path);
        Unit* unit = spawn(c.kind, 3, 2);
        ASSERT_NE(nullptr, unit);
        unit->speed = 100.0f;

        std::vector<FieldPos> walked { FieldPos(3, 2) };
        // Fields are recorded only when the unit enters a new one, and the loop ends once the unit
        // is spent or after 2000 steps.
        for (int i = 0; i < 2000 && unit->health > 0.0f; ++i) {
            unit->update(STEP);
            const FieldPos now = level.fieldAt(unit->position);
            if (now != walked.back())
                walked.push_back(now);
        }
        EXPECT_EQ(path, walked);
        EXPECT_EQ(0.0f, unit->health);
        EXPECT_TRUE(level.souls.empty());
        EXPECT_EQ(baseHealth - c.healthLost, base->health);
        // The level is cleared so the next case builds its board from scratch under its own rules.
        level.clear();
    }
}

// A unit spawned on the base's field is spent on its first update before its 2.0 s standing timer
// is touched. With HEALTH_LOSS the base loses 1 even at 0 health, going to -1, and without a base
// nothing is lost.
TEST_F(Enemy, OnTheBaseFieldItIsSpentBeforeItsTimerAlsoWhenTheBaseHasFallen)
{
    struct Case {
        bool withBase;
        int rules;
        float baseHealth;
        float after;
    };
    const Case cases[] = {
        { true, 0, 1.0f, 1.0f },
        { true, Game::Rule::HEALTH_LOSS, 1.0f, 0.0f },
        { true, Game::Rule::HEALTH_LOSS, 0.0f, -1.0f },
        { false, Game::Rule::HEALTH_LOSS, 0.0f, 0.0f },
    };
    for (int kind : KINDS) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "kind " << kind << ", base health " << c.baseHealth);
            // The third argument chooses whether the board gets a base, so field (0,0) may hold no
            // building, which is why base is null-checked.
            ASSERT_TRUE(makeBoard(3, 3, c.withBase));
            Game::setRules(c.rules);
            Turret* base = level.getField(FieldPos(0, 0))->building;
            if (base)
                base->health = c.baseHealth;
            Unit* unit = spawn(kind, 0, 0);
            ASSERT_NE(nullptr, unit);
            standing(*unit) = 2.0f;
            unit->hitFlash = 0.5f;
            unit->update(STEP);
            EXPECT_EQ(0.0f, unit->health);
            // The tint runs down once by STEP, while the standing timer stays at 2.0.
            EXPECT_EQ(0.5f - STEP, unit->hitFlash);
            EXPECT_EQ(2.0f, standing(*unit));
            const float baseHealth = base ? base->health : 0.0f;
            EXPECT_EQ(c.after, baseHealth);
            EXPECT_TRUE(level.souls.empty());
            // Spent, it stays frozen.
            const Vec4 at = unit->position;
            // A second update moves nothing, leaves the tint where it was and does not hit the
            // base again.
            unit->update(STEP);
            EXPECT_EQ(at, unit->position);
            EXPECT_EQ(0.5f - STEP, unit->hitFlash);
            EXPECT_EQ(baseHealth, base ? base->health : 0.0f);
            level.clear();
        }
    }
}

TEST_F(Enemy, WhileItStandsOnlyTheTimerAndTheTintRunDown)
{
    ASSERT_TRUE(makeBoard(4, 4));
    for (int kind : KINDS) {
        SCOPED_TRACE(kind);
        Unit* unit = spawn(kind, 3, 3);
        ASSERT_NE(nullptr, unit);
        unit->speed = 50.0f;
        unit->update(STEP);
        const Vec4 at = unit->position;
        const Vec4 waypoint = unit->waypoint;
        standing(*unit) = 0.02f;
        unit->hitFlash = 0.1f;
        unit->update(STEP);
        EXPECT_EQ(at, unit->position);
        EXPECT_NEAR(0.004f, standing(*unit), 1e-6f);
        EXPECT_NEAR(0.084f, unit->hitFlash, 1e-6f);
        unit->update(STEP);
        EXPECT_EQ(at, unit->position);
        EXPECT_LE(standing(*unit), 0.0f);
        // Then it walks on to the same waypoint, in its walking animation.
        unit->update(STEP);
        EXPECT_NE(at, unit->position);
        EXPECT_EQ(waypoint, unit->waypoint);
        // Animation 1 is the one expected while the unit is walking.
        EXPECT_EQ(unit->sprite.sprite->getAnimation(1u), unit->sprite.animation);
    }
}

// Five steps at speed 50 are one choosing step and four walking steps, 3.2 units, so the unit is
// still on (3,0) with its waypoint on (2,0).
TEST_F(Enemy, ATowerOnTheFieldAheadStopsItWhereItStands)
{
    for (int kind : KINDS) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(makeBoard(4, 4));
        Unit* unit = spawn(kind, 3, 0);
        ASSERT_NE(nullptr, unit);
        unit->speed = 50.0f;
        step(*unit, 5);
        ASSERT_EQ(FieldPos(2, 0), level.fieldAt(unit->waypoint));
        const Vec4 at = unit->position;

        // The field is claimed for the player so the tower can be built on it.
        level.claimField(FieldPos(2, 0), Game::Owner::PLAYER);
        ASSERT_NE(nullptr, build(2, 0, Turret::SINGLE_TARGET));
        // With a tower ahead the unit stops on the spot and its waypoint collapses onto its own
        // position.
        unit->update(STEP);
        EXPECT_EQ(at, unit->position);
        EXPECT_EQ(at, unit->waypoint);
        // The next step chooses anew, around the tower.
        unit->update(STEP);
        EXPECT_EQ(at, unit->position);
        // The next update asks the path again, and with (2,0) blocked the next field from (3,0) is
        // (3,1).
        EXPECT_EQ(level.nextFieldOnPath(FieldPos(3, 0)), level.fieldAt(unit->waypoint));
        EXPECT_EQ(FieldPos(3, 1), level.fieldAt(unit->waypoint));
        level.clear();
    }
}

TEST_F(Enemy, AWalkableBuildingAheadDoesNotStopIt)
{
    ASSERT_TRUE(makeBoard(4, 4));
    ASSERT_NE(nullptr, build(2, 0, Turret::TULBEN_FIELD));
    Unit* unit = spawn(Unit::ARMORED, 3, 0);
    ASSERT_NE(nullptr, unit);
    unit->speed = 50.0f;
    // Seventy steps are one choosing step and 69 walking ones, 55.2 units at 0.8 a step, enough to
    // enter the walkable tulben field.
    step(*unit, 70);
    EXPECT_EQ(FieldPos(2, 0), level.fieldAt(unit->position));
}

TEST_F(Enemy, AStepOfNoLengthStaysPut)
{
    ASSERT_TRUE(makeBoard(4, 4));
    for (int kind : KINDS) {
        SCOPED_TRACE(kind);
        Unit* unit = spawn(kind, 2, 2);
        ASSERT_NE(nullptr, unit);
        // Standing on its waypoint with no speed, it never reaches it: it
        // walks a step of no length in no direction.
        unit->speed = 0.0f;
        const Vec4 at = unit->position;
        // The two steps are the choosing step and one walking step; EXPECT_EQ would fail on any
        // NaN coordinate, so a zero-length step must not turn into one.
        step(*unit, 2);
        EXPECT_EQ(at, unit->position);
        EXPECT_EQ(at, unit->waypoint);
    }
}

// Eight enemies walk an 8x8 board with tulben fields in column 4 under the rule that enemies
// prefer them; after warming up, 200 more steps must allocate nothing.
TEST_F(Enemy, WalkingAndChoosingAllocateNothing)
{
    ASSERT_TRUE(makeBoard(8, 8));
    for (int y = 1; y < 8; y += 2) {
        Turret* tulbens = build(4, y, Turret::TULBEN_FIELD);
        ASSERT_NE(nullptr, tulbens);
        tulbens->upgradeLevel = 3;
    }
    for (int i = 0; i < 8; ++i) {
        // Odd indices spawn infantry, even ones armour, one per row in column 7.
        Unit* unit = spawn(i % 2 ? Unit::INFANTRY : Unit::ARMORED, 7, i);
        ASSERT_NE(nullptr, unit);
        unit->speed = 200.0f;
    }
    Game::setRules(Game::Rule::ENEMY_PREFERS_TULBEN);
    // The ten warm-up steps let any first-use allocations happen before the counter starts.
    run(10);

    AllocationCounter counter;
    run(200);
    EXPECT_EQ(0, counter.stop());
    // They did walk.
    for (const auto& unit : level.units)
        EXPECT_LT(level.fieldAt(unit->position).x, 7);
}
