// The mine: the first wait, going off for more enemies than its level, the
// 0.1 s retries, the hits and bursts, the cooldown with its income, arming
// again, and steps that allocate nothing.
#include "game/tmine.h"

#include "engine/graphics/sprite.h"
#include "support/allocationcounter.h"
#include "support/burst.h"
#include "support/fakeunit.h"
#include "support/worldfixture.h"

#include <gtest/gtest.h>

using Game::FieldPos;
using Game::TMine;
using Game::Turret;

namespace {

class Mine : public WorldTest {
protected:
    static constexpr float STEP = 0.016f;

    void SetUp() override
    {
        WorldTest::SetUp();
        ASSERT_TRUE(makeBoard(8, 8));
        level.setOwner(SITE, Game::Owner::PLAYER);
        mine = static_cast<TMine*>(build(SITE.x, SITE.y, Turret::MINE));
        ASSERT_NE(nullptr, mine);
    }
    Vec4 centre() const { return level.fieldCentre(SITE); }
    FakeUnit* enemyAt(float dx) { return addFakeUnit(level, centre() + Vec4(dx, 0.0f, 0.0f)); }
    void step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
            mine->update(STEP);
    }
    bool shows(const char* animation) const
    {
        return mine->sprite.animation == mine->sprite.sprite->findAnimation(animation);
    }

    static constexpr FieldPos SITE { 4, 4 };
    TMine* mine = nullptr;
};

} // namespace

TEST_F(Mine, ANewMineGoesOffForOneEnemyOnceItsFirstWaitIsOver)
{
    EXPECT_TRUE(mine->armed);
    EXPECT_EQ(5.0f, mine->timer);
    EXPECT_TRUE(shows("cooldown"));
    EXPECT_EQ(0.0f, mine->getUpkeep());
    FakeUnit* near = enemyAt(30.0f);
    FakeUnit* far = enemyAt(33.0f);
    // 5 s of 0.016 s steps run out in the 313th; the 314th looks.
    step(313);
    EXPECT_TRUE(near->hits.empty());
    step();
    ASSERT_EQ(1u, near->hits.size());
    EXPECT_EQ(Game::Unit::DAMAGE_MINE, near->hits[0].kind);
    EXPECT_EQ(2.0f, near->hits[0].damage);
    EXPECT_TRUE(far->hits.empty());
    EXPECT_FALSE(mine->armed);
    EXPECT_TRUE(shows("shooting"));
    // The cooldown is added to what was left of the wait.
    EXPECT_NEAR(5.0f - 0.008f, mine->timer, 1e-4);

    ASSERT_EQ(2u, level.particleEmitters.size());
    const float range = mine->getRange();
    expectBurst({ Game::ParticleEmitter::RING, centre(), 0.5f, "sprite/particle_red.xml", 200.0f,
                    range * 0.5f, 192.0f, 256.0f, 0.5f },
        *level.particleEmitters[0]);
    expectBurst({ Game::ParticleEmitter::RING, centre(), mine->timer, "sprite/particle_green.xml", 10.0f,
                    range * 0.25f, 192.0f, 256.0f, 0.5f },
        *level.particleEmitters[1]);
}

TEST_F(Mine, ALevel2MineRetriesEveryTenthOfASecondUntilAThirdEnemyComes)
{
    mine->upgradeLevel = 2;
    mine->timer = 0.0f;
    FakeUnit* first = enemyAt(10.0f);
    enemyAt(-10.0f);
    step();
    EXPECT_TRUE(mine->armed);
    EXPECT_EQ(mine->sprite.sprite->getAnimation(0u), mine->sprite.animation);
    EXPECT_EQ(0.1f, mine->timer);
    FakeUnit* third = enemyAt(20.0f);
    // 0.1 s runs out in the 7th step, the 8th looks again.
    step(7);
    EXPECT_TRUE(third->hits.empty());
    step();
    EXPECT_EQ(1u, first->hits.size());
    EXPECT_EQ(1u, third->hits.size());
    EXPECT_FALSE(mine->armed);
}

TEST_F(Mine, WithNobodyInRangeItLooksEveryStep)
{
    mine->timer = 0.0f;
    step(10);
    EXPECT_EQ(0.0f, mine->timer);
    EXPECT_TRUE(mine->armed);
    FakeUnit* unit = enemyAt(0.0f);
    step();
    EXPECT_EQ(1u, unit->hits.size());
}

TEST_F(Mine, ALevel1MineYieldsForItsCooldownAndArmsAgain)
{
    mine->upgradeLevel = 1;
    mine->timer = 0.0f;
    // A level-1 mine needs two.
    FakeUnit* first = enemyAt(0.0f);
    FakeUnit* second = enemyAt(5.0f);
    step();
    ASSERT_FALSE(mine->armed);
    EXPECT_EQ(4.75f, mine->timer);
    first->position = second->position = centre() + Vec4(100.0f, 0.0f, 0.0f);
    int yielding = 0;
    for (int i = 0; i < 400 && !mine->armed; ++i) {
        EXPECT_FLOAT_EQ(-0.2f, mine->getUpkeep());
        step();
        yielding += mine->armed ? 0 : 1;
        if (i == 60) {
            EXPECT_TRUE(shows("cooldown"));
        }
    }
    // 4.75 s in steps of 0.016 s, the last one cut short.
    EXPECT_EQ(297, yielding);
    EXPECT_TRUE(mine->armed);
    EXPECT_EQ(0.0f, mine->getUpkeep());
    EXPECT_EQ(mine->sprite.sprite->getAnimation(0u), mine->sprite.animation);
}

TEST_F(Mine, AWatchingMineAllocatesNothing)
{
    mine->upgradeLevel = 4;
    mine->timer = 0.0f;
    enemyAt(10.0f);
    enemyAt(-10.0f);
    step();
    AllocationCounter counter;
    step(100);
    EXPECT_EQ(0, counter.stop());
    EXPECT_TRUE(mine->armed);
}
