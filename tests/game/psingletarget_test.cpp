// The homing projectile: flying at its target, the hit within one step,
// losing a dead target and coasting until it fades, a zero-length approach,
// and its count on the target on every path.
#include "game/psingletarget.h"

#include "support/allocationcounter.h"
#include "support/fakeunit.h"
#include "support/mathexpect.h"
#include "support/worldfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Game::PSingleTarget;

namespace {

class HomingShot : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        ASSERT_TRUE(makeBoard(6, 6, false));
        unit = addFakeUnit(level, Vec4(300.0f, 200.0f, 0.0f));
    }
    // A loaded shot of speed 100 at `from`, handed to the level.
    PSingleTarget* fire(const Vec4& from, float speed = 100.0f)
    {
        auto shot = std::make_unique<PSingleTarget>(unit, 1.0f, speed);
        EXPECT_TRUE(shot->load());
        shot->position = from;
        PSingleTarget* raw = shot.get();
        level.addProjectile(shot.release());
        return raw;
    }

    FakeUnit* unit = nullptr;
};

} // namespace

TEST_F(HomingShot, FliesStraightAtItsTarget)
{
    PSingleTarget* shot = fire(unit->position + Vec4(-60.0f, 0.0f, 80.0f));
    AllocationCounter counter;
    shot->update(0.1f);
    EXPECT_EQ(0, counter.stop());
    EXPECT_TRUE(vecNear(shot->direction, Vec4(0.6f, 0.0f, -0.8f)));
    EXPECT_TRUE(vecNear(shot->position, unit->position + Vec4(-54.0f, 0.0f, 72.0f)));
    EXPECT_TRUE(shot->alive);
    EXPECT_TRUE(unit->hits.empty());
}

TEST_F(HomingShot, CloserThanOneStepItHitsWithoutMoving)
{
    const Vec4 from = unit->position + Vec4(0.0f, 9.0f, 0.0f);
    PSingleTarget* shot = fire(from);
    shot->update(0.1f);
    ASSERT_EQ(1u, unit->hits.size());
    EXPECT_EQ(Game::Unit::DAMAGE_SINGLE, unit->hits[0].kind);
    EXPECT_EQ(1.0f, unit->hits[0].damage);
    EXPECT_FALSE(shot->alive);
    EXPECT_EQ(from, shot->position);
    EXPECT_EQ(Vec4(0.0f, -1.0f, 0.0f), shot->direction);
    // The count goes back when the level deletes the shot, and the dead
    // unit goes in the step after.
    EXPECT_EQ(1, unit->refCount);
    run(1);
    EXPECT_TRUE(level.projectiles.empty());
    EXPECT_EQ(0, unit->refCount);
    run(1);
    EXPECT_TRUE(level.units.empty());
}

TEST_F(HomingShot, ADeadTargetIsLetGoAndTheShotCoastsUntilItFades)
{
    PSingleTarget* shot = fire(unit->position + Vec4(-500.0f, 0.0f, 0.0f));
    shot->update(0.1f);
    const Vec4 lostAt = shot->position;
    unit->health = 0.0f;
    // Lets go without moving.
    shot->update(0.1f);
    EXPECT_EQ(nullptr, shot->target);
    EXPECT_EQ(0, unit->refCount);
    EXPECT_EQ(lostAt, shot->position);
    // Then slows by a tenth each step of 0.1 s, on in its last direction,
    // until a step would take it less than one unit: speed below 10 after
    // 22 steps.
    float travelled = 0.0f;
    for (int i = 1; i <= 22; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(shot->alive);
        shot->update(0.1f);
        EXPECT_NEAR(100.0f * std::pow(0.9f, static_cast<float>(i)), shot->speed, 1e-3);
        travelled += shot->speed * 0.1f;
        EXPECT_EQ(i == 22, !shot->alive);
    }
    EXPECT_NEAR(lostAt.x + travelled, shot->position.x, 1e-3);
    EXPECT_EQ(lostAt.y, shot->position.y);
    EXPECT_TRUE(unit->hits.empty());
}

TEST_F(HomingShot, ACoastingShotBelowTheGroundFades)
{
    // Aimed straight down at a unit under it.
    PSingleTarget* shot = fire(unit->position + Vec4(0.0f, 0.0f, 50.0f));
    shot->update(0.45f);
    ASSERT_NEAR(5.0f, shot->position.z, 1e-4);
    unit->health = 0.0f;
    shot->update(0.1f);
    // Fast enough, but past the ground after one more step.
    shot->update(0.1f);
    EXPECT_TRUE(shot->alive);
    EXPECT_NEAR(-4.0f, shot->position.z, 1e-4);
    shot->update(0.1f);
    EXPECT_FALSE(shot->alive);
}

TEST_F(HomingShot, OnTheTargetItselfTheDirectionStays)
{
    // No distance to divide by: no speed keeps it there, any speed hits.
    PSingleTarget* still = fire(unit->position, 0.0f);
    still->update(0.1f);
    EXPECT_EQ(Vec4(), still->direction);
    EXPECT_EQ(unit->position, still->position);
    EXPECT_TRUE(still->alive);

    PSingleTarget* shot = fire(unit->position);
    shot->update(0.1f);
    EXPECT_EQ(Vec4(), shot->direction);
    EXPECT_FALSE(shot->alive);
    EXPECT_EQ(1u, unit->hits.size());
}

TEST_F(HomingShot, ClearingTheLevelGivesEveryCountBackBeforeTheUnitsGo)
{
    fire(unit->position + Vec4(-500.0f, 0.0f, 0.0f));
    fire(unit->position + Vec4(0.0f, -500.0f, 0.0f));
    EXPECT_EQ(2, unit->refCount);
    level.projectiles.erase(level.projectiles.begin());
    EXPECT_EQ(1, unit->refCount);
    // The rest in clear (under AddressSanitizer: no use after free).
    level.clear();
    EXPECT_TRUE(level.units.empty());
}
