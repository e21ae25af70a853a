// The area projectile: its arc and the length estimate that sets its flight
// time, the explosion on the point where its target stood (the units in its
// radius, a burrow on that field, the red burst), and an arc of no length.
#include "game/pareaofeffect.h"

#include "game/turret.h"
#include "support/allocationcounter.h"
#include "support/burst.h"
#include "support/fakeunit.h"
#include "support/mathexpect.h"
#include "support/worldfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Game::FieldPos;
using Game::PAreaOfEffect;
using Game::Turret;

namespace {

class AreaShot : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        ASSERT_TRUE(makeBoard(8, 8, false));
    }
    // A loaded shot from `from` onto the centre of field (5,5), handed to
    // the level.
    PAreaOfEffect* fire(const Vec4& from, float speed = 100.0f, float radius = 40.0f)
    {
        auto shot = std::make_unique<PAreaOfEffect>(target(), radius, 0.75f, speed);
        EXPECT_TRUE(shot->load());
        shot->position = from;
        shot->level = &level;
        PAreaOfEffect* raw = shot.get();
        level.addProjectile(shot.release());
        return raw;
    }
    Vec4 target() const { return level.fieldCentre(FieldPos(5, 5)); }
    // Steps of dt until the shot has exploded; the number of steps taken.
    static int flyOut(PAreaOfEffect& shot, float dt)
    {
        int steps = 0;
        while (shot.alive && steps < 10000) {
            shot.update(dt);
            ++steps;
        }
        return steps;
    }
};

// The arc of a shot from a to b at that speed, in doubles.
Vec4 hermite(const Vec4& a, const Vec4& b, double speed, double t)
{
    const double t2 = t * t, t3 = t2 * t;
    const double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    const auto at = [&](double p, double q, double m0, double m1) {
        return static_cast<float>(h00 * p + h10 * m0 + h01 * q + h11 * m1);
    };
    return Vec4(at(a.x, b.x, 0, 0), at(a.y, b.y, 0, 0), at(a.z, b.z, 4 * speed, -speed), 0.0f);
}

} // namespace

TEST_F(AreaShot, TheArcLeavesUpwardsAndComesDownOnItsPoint)
{
    const Vec4 from = level.fieldCentre(FieldPos(1, 1));
    PAreaOfEffect* shot = fire(from);
    // The first step only starts the flight.
    shot->update(0.016f);
    EXPECT_EQ(from, shot->start);
    EXPECT_EQ(from, shot->position);
    EXPECT_EQ(Vec4(), shot->direction);
    for (float t : { 0.0f, 0.25f, 0.5f, 0.9f, 1.0f })
        EXPECT_TRUE(vecNear(shot->pointAt(t), hermite(from, target(), 100.0, t), 1e-3f)) << t;
    shot->update(0.016f);
    EXPECT_GT(shot->position.z, 0.0f);
    EXPECT_GT(shot->direction.z, 0.9f);
    EXPECT_NEAR(1.0f, shot->direction.length4(), 1e-5);
    // The flight itself allocates nothing.
    AllocationCounter counter;
    for (int i = 0; i < 50; ++i)
        shot->update(0.016f);
    EXPECT_EQ(0, counter.stop());
    EXPECT_TRUE(shot->alive);
}

TEST_F(AreaShot, TheFlightTimeIsTheLengthUpToTwentyPointsOverTheSpeed)
{
    struct Row {
        Vec4 from;
        float speed;
    };
    const Row rows[] = {
        { Vec4(32.0f, 32.0f, 0.0f), 100.0f },
        { Vec4(352.0f, 32.0f, 20.0f), 250.0f },
        { Vec4(352.0f, 352.0f, 0.0f), 60.0f },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.speed);
        PAreaOfEffect* shot = fire(row.from, row.speed);
        shot->update(0.016f);
        // The start, P(0), P(0.05) ... P(0.95): the last twentieth is left out.
        double length = 0.0;
        for (int i = 1; i < 20; ++i)
            length += (hermite(row.from, target(), row.speed, 0.05 * i)
                - hermite(row.from, target(), row.speed, 0.05 * (i - 1)))
                          .length4();
        EXPECT_NEAR(row.speed / length, shot->tStep, 1e-4 * shot->tStep);
        double whole = 0.0;
        for (int i = 1; i <= 1000; ++i)
            whole += (hermite(row.from, target(), row.speed, 0.001 * i)
                - hermite(row.from, target(), row.speed, 0.001 * (i - 1)))
                         .length4();
        EXPECT_LT(1.0 / shot->tStep, whole / row.speed);
        // t reaches 1 after length / speed seconds, the first step counted.
        const int steps = 1 + flyOut(*shot, 0.016f);
        EXPECT_EQ(static_cast<int>(std::ceil(length / row.speed / 0.016)), steps);
    }
}

TEST_F(AreaShot, ItExplodesOnThePointWhereTheTargetStood)
{
    FakeUnit* walkedAway = addFakeUnit(level, target());
    FakeUnit* inside = addFakeUnit(level, target() + Vec4(39.0f, 0.0f, 0.0f));
    FakeUnit* outside = addFakeUnit(level, target() + Vec4(0.0f, 41.0f, 0.0f));
    FakeUnit* dead = addFakeUnit(level, target(), 0.0f);
    PAreaOfEffect* shot = fire(level.fieldCentre(FieldPos(1, 1)));
    walkedAway->position = target() + Vec4(200.0f, 0.0f, 0.0f);
    flyOut(*shot, 0.016f);
    EXPECT_FALSE(shot->alive);
    EXPECT_TRUE(walkedAway->hits.empty());
    ASSERT_EQ(1u, inside->hits.size());
    EXPECT_EQ(Game::Unit::DAMAGE_AREA, inside->hits[0].kind);
    EXPECT_EQ(0.75f, inside->hits[0].damage);
    EXPECT_TRUE(outside->hits.empty());
    EXPECT_TRUE(dead->hits.empty());
}

TEST_F(AreaShot, ABurrowOnTheFieldLosesATenthEvenWithNobodyHitAndTheBurstShows)
{
    stand(5, 5, Turret::SPAWNER);
    stand(1, 1, Turret::SPAWNER);
    Turret* burrow = level.getField(FieldPos(5, 5))->building;
    for (int explosion = 1; explosion <= 2; ++explosion) {
        SCOPED_TRACE(explosion);
        level.particleEmitters.clear();
        flyOut(*fire(level.fieldCentre(FieldPos(1, 1))), 0.016f);
        EXPECT_NEAR(1.0f - 0.1f * static_cast<float>(explosion), burrow->health, 1e-6);
        ASSERT_EQ(1u, level.particleEmitters.size());
        expectBurst({ Game::ParticleEmitter::FOUNTAIN, target(), 0.25f, "sprite/particle_red.xml", 400.0f,
                        20.0f, 32.0f, 96.0f, 0.5f },
            *level.particleEmitters[0]);
    }
    EXPECT_EQ(1.0f, level.getField(FieldPos(1, 1))->building->health);

    // Another building on the field loses nothing.
    stand(6, 6, Turret::MINE);
    auto shot = std::make_unique<PAreaOfEffect>(level.fieldCentre(FieldPos(6, 6)), 40.0f, 0.75f, 100.0f);
    shot->level = &level;
    flyOut(*shot, 0.016f);
    EXPECT_EQ(1.0f, level.getField(FieldPos(6, 6))->building->health);
}

TEST_F(AreaShot, AnArcOfNoLengthEndsAtOnce)
{
    FakeUnit* unit = addFakeUnit(level, target());
    PAreaOfEffect* shot = fire(target(), 0.0f);
    shot->update(0.016f);
    EXPECT_FALSE(shot->alive);
    EXPECT_EQ(1u, unit->hits.size());
    EXPECT_TRUE(finite(shot->position));

    // Without a level it only ends.
    PAreaOfEffect lost(target(), 40.0f, 0.75f, 100.0f);
    flyOut(lost, 0.016f);
    EXPECT_FALSE(lost.alive);
}
