// Timeline of a mine under a crowd: a level-2 mine waits for its third enemy,
// goes off under the crowd, cools down yielding resources while an enemy
// walks over it unharmed, and arms again. Real buildings and units only,
// fixed steps of 0.016 s.
#include "game/collectible.h"
#include "game/level.h"
#include "game/particleemitter.h"
#include "game/tmine.h"
#include "game/turret.h"
#include "game/unit.h"
#include "support/burst.h"
#include "support/timelinefixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using Game::FieldPos;
using Game::Turret;
using Game::Unit;

namespace {

class MineCrowd : public TimelineTest {
protected:
    // The living enemies within the mine's range, as the mine sees them at
    // the start of a step (buildings go before units).
    std::vector<Unit*> inRange() const
    {
        std::vector<Unit*> found;
        for (const auto& unit : level.units) {
            if (unit->health > 0.0f && unit->getKind() != Unit::ACOLYTE
                && (unit->position - centre).length4() <= range)
                found.push_back(unit.get());
        }
        return found;
    }

    bool holds(const Unit* unit) const
    {
        return std::any_of(level.units.begin(), level.units.end(),
            [unit](const std::unique_ptr<Unit>& owned) { return owned.get() == unit; });
    }

    Vec4 centre;
    float range = 0.0f;
};

// An enemy as it was before the step.
struct Before {
    const Unit* unit;
    int kind;
    float health;
    Vec4 position;
};

} // namespace

TEST_F(MineCrowd, ALevel2MineWaitsForAThirdEnemyGoesOffUnderTheCrowdAndYieldsWhileItCools)
{
    // The base holds the 2x2 corner; the mine lies on (1,0), on the enemies'
    // way along row 0. A burrow that sends nobody (spawning is off) stands
    // in the far corner, so that no other burrow is placed meanwhile.
    ASSERT_TRUE(makeBoard(7, 3));
    ASSERT_NE(nullptr, burrowOn(6, 2));
    auto* mine = static_cast<Game::TMine*>(build(1, 0, Turret::MINE));
    ASSERT_NE(nullptr, mine);
    mine->upgradeLevel = 2;
    ASSERT_TRUE(mine->claimFields());
    level.resources = 0.0f;
    centre = level.fieldCentre(FieldPos(1, 0));
    range = mine->getRange();
    EXPECT_EQ(32.0f, range);

    // A crowd of three light and two armoured enemies, 2.0 health each,
    // leaves (5,0) together; they reach the mine after its first 5 s.
    const float speed = 0.5f * level.getFieldDiagonal();
    const int kinds[] = { Unit::INFANTRY, Unit::ARMORED, Unit::INFANTRY, Unit::ARMORED, Unit::INFANTRY };
    for (int kind : kinds)
        ASSERT_TRUE(level.spawnUnit(kind, FieldPos(5, 0), nullptr, 2.0f, speed));

    // Up to two enemies in range only make it look again every 0.1 s; it
    // goes off at the first look that finds a third.
    float firstInRange = -1.0f;
    float thirdInRange = -1.0f;
    float wentOff = -1.0f;
    std::vector<Unit*> hit;
    std::vector<Before> before;
    while (wentOff < 0.0f && now() < 10.0f) {
        const std::vector<Unit*> seen = inRange();
        if (firstInRange < 0.0f && !seen.empty())
            firstInRange = now();
        if (thirdInRange < 0.0f && seen.size() > 2)
            thirdInRange = now();
        before.clear();
        for (const auto& unit : level.units)
            before.push_back({ unit.get(), unit->getKind(), unit->health, unit->position });
        step();
        if (!mine->armed) {
            wentOff = now();
            hit = seen;
        }
    }
    ASSERT_GT(wentOff, 0.0f) << "the mine never went off";
    EXPECT_GT(firstInRange, 5.0f);
    ASSERT_GT(thirdInRange, firstInRange) << "the crowd came in range all at once";
    EXPECT_GE(wentOff - STEP, thirdInRange);
    EXPECT_LE(wentOff - STEP, thirdInRange + 0.1f + STEP);
    ASSERT_GT(hit.size(), 2u);

    // Everyone in range takes 2.0 at the mine's factors: a light enemy 2.5,
    // so it dies, leaves a soul of its maximum health where it stood and,
    // held by nobody, is deleted in that same step; an armoured one 1.5.
    // Whoever was out of range is untouched.
    size_t souls = 0;
    int armouredHit = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        const Before& was = before[i];
        SCOPED_TRACE(::testing::Message() << "enemy " << i + 1);
        const bool wasHit = std::find(hit.begin(), hit.end(), was.unit) != hit.end();
        if (wasHit && was.kind == Unit::INFANTRY) {
            EXPECT_FALSE(holds(was.unit));
            ASSERT_LT(souls, level.souls.size());
            EXPECT_EQ(was.position, level.souls[souls]->position);
            EXPECT_EQ(2.0f, level.souls[souls]->value);
            ++souls;
            continue;
        }
        ASSERT_TRUE(holds(was.unit));
        if (!wasHit) {
            EXPECT_EQ(was.health, was.unit->health);
            continue;
        }
        ++armouredHit;
        EXPECT_EQ(was.health - 1.5f, was.unit->health);
        EXPECT_NEAR(0.375f, was.unit->hitFlash, STEP + 1e-5f);
    }
    EXPECT_EQ(souls, level.souls.size());
    EXPECT_GT(souls, 0u);
    EXPECT_GT(armouredHit, 0);

    // A red ring for the blast and a green one for the whole cooldown of
    // 4.25 s at level 2.
    const size_t emitters = level.particleEmitters.size();
    ASSERT_GE(emitters, 2u);
    expectBurst({ Game::ParticleEmitter::RING, centre, 0.5f, "sprite/particle_red.xml", 200.0f, 16.0f, 192.0f,
                    256.0f, 0.5f },
        *level.particleEmitters[emitters - 2]);
    expectBurst({ Game::ParticleEmitter::RING, centre, mine->timer, "sprite/particle_green.xml", 10.0f, 8.0f,
                    192.0f, 256.0f, 0.5f },
        *level.particleEmitters[emitters - 1]);
    EXPECT_NEAR(4.25f, mine->timer, STEP);

    // While it cools an enemy walks over it unharmed, and it yields 0.3 a
    // second (its level's income, the upkeep of every other building being
    // off) until it arms again.
    ASSERT_TRUE(level.spawnUnit(Unit::INFANTRY, FieldPos(3, 0), nullptr, 2.0f, speed));
    Unit* straggler = level.units.back().get();
    bool crossed = false;
    bool harmed = false;
    ASSERT_TRUE(stepUntil(
        [&] {
            if (holds(straggler) && (straggler->position - centre).length4() <= range) {
                crossed = true;
                harmed = harmed || straggler->health != 2.0f;
            }
            return mine->armed;
        },
        5.0f, "re-arming"));
    const float cooled = now() - wentOff;
    EXPECT_NEAR(4.25f, cooled, 2.0f * STEP);
    EXPECT_TRUE(crossed) << "the straggler never came in range";
    EXPECT_FALSE(harmed);
    EXPECT_NEAR(0.3f * cooled, level.resources, 0.3f * 2.0f * STEP);
    const float earned = level.resources;
    stepFor(0.5f);
    EXPECT_EQ(earned, level.resources) << "an armed mine yields nothing";
}
