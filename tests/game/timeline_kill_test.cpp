// Timeline of a kill: a single-target tower shoots an enemy walking to the
// base, the enemy leaves a soul, and an acolyte of the base brings the soul
// home. Real buildings and units only, fixed steps of 0.016 s.
#include "game/collectible.h"
#include "game/level.h"
#include "game/particleemitter.h"
#include "game/projectile.h"
#include "game/turret.h"
#include "game/unit.h"
#include "game/uplayeracolyte.h"
#include "support/burst.h"
#include "support/timelinefixture.h"

#include <gtest/gtest.h>

#include <cmath>

using Game::FieldPos;
using Game::Turret;
using Game::Unit;

namespace {

class Kill : public TimelineTest {
protected:
    Game::UPlayerAcolyte* acolyte()
    {
        for (const auto& unit : level.units) {
            if (unit->getKind() == Unit::ACOLYTE)
                return static_cast<Game::UPlayerAcolyte*>(unit.get());
        }
        return nullptr;
    }
    bool holds(const Unit* unit) const
    {
        for (const auto& owned : level.units) {
            if (owned.get() == unit)
                return true;
        }
        return false;
    }
};

} // namespace

TEST_F(Kill, ATowerKillsAnEnemyAndAnAcolyteBringsItsSoulHome)
{
    // The base on (0,0) holds the 2x2 corner; a single-target tower on (1,1)
    // watches row 0, along which the enemy walks from (5,0). A burrow that
    // sends nobody (spawning is off) stands in the far corner, so that no
    // other burrow is placed meanwhile.
    ASSERT_TRUE(makeBoard(7, 3));
    ASSERT_NE(nullptr, burrowOn(6, 2));
    Turret* tower = build(1, 1, Turret::SINGLE_TARGET);
    ASSERT_NE(nullptr, tower);
    level.resources = 0.0f;
    const float diagonal = level.getFieldDiagonal();
    ASSERT_TRUE(level.spawnUnit(Unit::INFANTRY, FieldPos(5, 0), nullptr, 1.0f, 0.75f * diagonal));
    Unit* enemy = level.units.back().get();
    const Vec4 towerCentre = level.fieldCentre(FieldPos(1, 1));
    const float range = 1.5f * diagonal;
    EXPECT_FLOAT_EQ(range, tower->getRange());

    // A new tower looks at once and, finding nobody, one interval (1.5 s)
    // later, and so on: the enemy is met at the first look after it came
    // within range, at 3 s, and the one shot kills it.
    float inRange = -1.0f;
    float shot = -1.0f;
    int shots = 0;
    float died = -1.0f;
    Vec4 diedAt;
    while (died < 0.0f && now() < 6.0f) {
        const float distance = (enemy->position - towerCentre).length4();
        const size_t before = level.projectiles.size();
        step();
        if (inRange < 0.0f && distance <= range)
            inRange = now() - STEP;
        if (level.projectiles.size() > before) {
            ++shots;
            shot = now();
            EXPECT_LE(distance, range) << "a shot at an enemy out of range";
            EXPECT_EQ(enemy, tower->target);
        }
        if (!(enemy->health > 0.0f)) {
            died = now();
            diedAt = enemy->position;
        }
    }
    ASSERT_GT(died, 0.0f) << "the enemy never died";
    ASSERT_GT(inRange, 1.5f);
    ASSERT_LT(inRange, 3.0f);
    EXPECT_NEAR(3.0f, shot, 2.0f * STEP);
    EXPECT_EQ(1, shots);
    EXPECT_GT(died, shot);
    EXPECT_EQ(0.0f, enemy->health);
    // Its soul lies where it died, worth its maximum health.
    ASSERT_EQ(1u, level.souls.size());
    Game::Collectible* soul = level.souls.front().get();
    EXPECT_EQ(diedAt, soul->position);
    EXPECT_EQ(1.0f, soul->value);
    EXPECT_EQ(1, level.unclaimedSouls);

    // The tower lets go of the dead enemy in its next step and the spent
    // shot is deleted, after which the level deletes the enemy too.
    ASSERT_TRUE(stepUntil([&] { return !holds(enemy); }, 3.0f * STEP, "deletion of the enemy"));
    EXPECT_EQ(nullptr, tower->target);
    EXPECT_TRUE(level.projectiles.empty());

    // The base's first acolyte leaves when its 10 s have run out, with the
    // soul claimed from the start, and walks straight to it at 0.6 fields'
    // diagonals a second.
    ASSERT_TRUE(stepUntil([&] { return acolyte() != nullptr; }, 10.0f, "acolyte"));
    const float left = now();
    EXPECT_NEAR(10.0f, left, 3.0f * STEP);
    Game::UPlayerAcolyte* walker = acolyte();
    EXPECT_EQ(soul, walker->soul);
    EXPECT_TRUE(soul->claimed);
    EXPECT_EQ(0, level.unclaimedSouls);
    const Vec4 home = level.fieldCentre(FieldPos(0, 0));
    const float speed = 0.6f * diagonal;
    EXPECT_FLOAT_EQ(speed, walker->speed);
    ASSERT_TRUE(stepUntil([&] { return walker->soul == nullptr; }, 10.0f, "delivery"));
    const float delivered = now();
    const float walk = (soul->position - home).length4() / speed;
    EXPECT_GE(delivered, left + walk - STEP);
    EXPECT_LE(delivered, left + walk + 2.0f * STEP);

    // Delivered within 10 s of its death, the soul gives its whole value;
    // it rises, and the acolyte stands a second in a green ring.
    ASSERT_LT(delivered - died, 10.0f);
    EXPECT_EQ(1.0f, level.resources);
    EXPECT_TRUE(soul->rising);
    const Vec4 pausedAt = walker->position;
    expectBurst({ Game::ParticleEmitter::RING, pausedAt, 0.5f, "sprite/particle_green.xml", 100.0f, 8.0f,
                    200.0f, 250.0f, 1.0f },
        *level.particleEmitters.back());
    stepFor(1.0f - STEP);
    EXPECT_EQ(pausedAt, walker->position) << "the acolyte moved during its pause";

    // Then it walks home in a straight line, a step's length at a time,
    // and its life ends in the step it enters the base's field; the level
    // deletes it in the next. The soul rises out of sight two seconds after
    // its delivery.
    const Vec4 heading = (home - pausedAt) * (1.0f / (home - pausedAt).length4());
    Vec4 last = pausedAt;
    float soulGone = -1.0f;
    while (walker->health > 0.0f && now() < delivered + 10.0f) {
        last = walker->position;
        step();
        if (soulGone < 0.0f && level.souls.empty())
            soulGone = now();
        const Vec4 moved = walker->position - last;
        if (moved.length4() > 0.0f) {
            EXPECT_NEAR(speed * STEP, moved.length4(), 0.01f) << "at " << now() << " s";
            const Vec4 along = walker->position - pausedAt;
            const Vec4 off = along - heading * Vec4::dot4(along, heading);
            EXPECT_NEAR(0.0f, off.length4(), 0.01f) << "off the line home at " << now() << " s";
        }
    }
    ASSERT_FALSE(walker->health > 0.0f) << "the acolyte never came home";
    EXPECT_NE(FieldPos(0, 0), level.fieldAt(last));
    EXPECT_EQ(FieldPos(0, 0), level.fieldAt(walker->position));
    step();
    EXPECT_FALSE(holds(walker));
    while (soulGone < 0.0f && now() < delivered + 3.0f) {
        step();
        if (level.souls.empty())
            soulGone = now();
    }
    EXPECT_GE(soulGone, delivered + 2.0f);
    EXPECT_LE(soulGone, delivered + 2.0f + 3.0f * STEP);

    EXPECT_TRUE(level.units.empty());
    EXPECT_EQ(1.0f, level.resources);
}
