// What both towers do alike, run once for each: first-shot timing, the
// choice of the weakest enemy, keeping and dropping the target, the wait
// after a search that found nobody, the reference counts on every path, a
// shot that cannot be loaded, the launch point, and steps that allocate
// nothing.
#include "game/tower.h"

#include "engine/graphics/sprite.h"
#include "engine/graphics/spritemanager.h"
#include "game/pareaofeffect.h"
#include "game/psingletarget.h"
#include "support/allocationcounter.h"
#include "support/logcapture.h"
#include "support/towerfixture.h"

#include <gtest/gtest.h>

#include <ostream>

using Engine::Graphics::Sprite;
using Engine::Graphics::SpriteFrame;
using Engine::Graphics::SpriteManager;
using Game::Tower;
using Game::Turret;

namespace {

// What differs between the two towers in these tests.
struct Case {
    int type;
    // The step (of 0.016 s) of a new tower's first shot.
    int firstShot;
    // Steps after a search that found nobody until the next shot: one
    // interval.
    int wait;
    // Where the shot starts against the frame's point "from".
    float launchSign;
    // Whether its shot holds a count on the unit.
    bool homing;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << "type " << c.type; }

class BothTowers : public TowerTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        TowerTest::SetUp();
        tower = readyTower(GetParam().type);
        ASSERT_NE(nullptr, tower);
    }

    Tower* tower = nullptr;
};

// A one-frame sprite whose frame has the point "from" at that height, or no
// such point.
Sprite* launcher(bool withPoint, float height)
{
    Sprite* sprite = new Sprite("hand/launcher.xml");
    sprite->addAnimation("idle");
    SpriteFrame frame;
    if (withPoint)
        frame.points["from"] = Vec4(5.0f, height, 0.0f, 0.0f);
    sprite->animationsByName["idle"]->getDirection(Engine::Graphics::Direction::DOWN).frames.push_back(frame);
    return sprite;
}

// Where a shot aims: its unit, or the point of an area shot.
Vec4 aim(const Game::Projectile& shot)
{
    if (const auto* homing = dynamic_cast<const Game::PSingleTarget*>(&shot))
        return homing->target->position;
    return static_cast<const Game::PAreaOfEffect&>(shot).targetPoint;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Towers, BothTowers,
    ::testing::Values(Case { Turret::SINGLE_TARGET, 1, 93, -1.0f, true },
        Case { Turret::AREA_OF_EFFECT, 157, 156, 1.0f, false }));

TEST_P(BothTowers, ANewTowerFiresItsFirstShotWhenItsTimerAllows)
{
    // A new one, as built: the area tower waits its first interval.
    level.clear();
    Tower* fresh = makeTower(GetParam().type);
    ASSERT_NE(nullptr, fresh);
    enemyAt(60.0f);
    step(*fresh, GetParam().firstShot - 1);
    EXPECT_TRUE(level.projectiles.empty());
    step(*fresh);
    EXPECT_EQ(1u, level.projectiles.size());
}

TEST_P(BothTowers, OfTwoWeakestEnemiesTheEarlierIsChosen)
{
    enemyAt(30.0f, 2.0f);
    FakeUnit* first = enemyAt(60.0f, 1.0f);
    enemyAt(40.0f, 1.0f);
    // Weaker, but out of range.
    enemyAt(tower->getRange() + 1.0f, 0.5f);
    step(*tower);
    EXPECT_EQ(first, tower->target);
    ASSERT_EQ(1u, level.projectiles.size());
    EXPECT_EQ(first->position, aim(*level.projectiles[0]));
}

TEST_P(BothTowers, TheTargetIsKeptWhileInRangeAndDroppedTheStepItLeaves)
{
    FakeUnit* kept = enemyAt(60.0f, 1.0f);
    step(*tower);
    ASSERT_EQ(kept, tower->target);

    // A weaker enemy comes nearer: the next shot still goes to the target.
    FakeUnit* weaker = enemyAt(20.0f, 0.5f);
    for (int i = 0; i < 200 && level.projectiles.size() < 2; ++i)
        step(*tower);
    EXPECT_EQ(kept, tower->target);
    EXPECT_EQ(kept->position, aim(*level.projectiles[1]));

    // Out of range: dropped at once, the timer still running.
    kept->position = centre() + Vec4(tower->getRange() + 1.0f, 0.0f, 0.0f);
    step(*tower);
    EXPECT_EQ(nullptr, tower->target);
    EXPECT_GT(tower->timer, 0.0f);
    // The next target comes only with the next shot.
    for (int i = 0; i < 200 && tower->timer > STEP; ++i)
        step(*tower);
    EXPECT_EQ(nullptr, tower->target);
    step(*tower);
    EXPECT_EQ(weaker, tower->target);
    EXPECT_EQ(3u, level.projectiles.size());
}

TEST_P(BothTowers, WithNobodyInRangeTheNextSearchComesAWholeIntervalLater)
{
    step(*tower);
    EXPECT_FLOAT_EQ(tower->getInterval() - STEP, tower->timer);
    enemyAt(60.0f);
    step(*tower, GetParam().wait - 1);
    EXPECT_TRUE(level.projectiles.empty());
    step(*tower);
    EXPECT_EQ(1u, level.projectiles.size());
}

TEST_P(BothTowers, ATargetKilledElsewhereIsLetGoAndTheLevelDeletesIt)
{
    FakeUnit* unit = enemyAt(60.0f);
    step(*tower);
    // The tower's count, and the homing shot's.
    const int shots = GetParam().homing ? 1 : 0;
    EXPECT_EQ(1 + shots, unit->refCount);
    unit->health = 0.0f;
    step(*tower);
    EXPECT_EQ(nullptr, tower->target);
    EXPECT_EQ(shots, unit->refCount);
    // A homing shot lets go in its next step, then the level deletes it.
    run(2);
    EXPECT_TRUE(level.units.empty());
}

TEST_P(BothTowers, RemovingATowerGivesItsCountBack)
{
    FakeUnit* unit = enemyAt(60.0f);
    step(*tower);
    level.projectiles.clear();
    EXPECT_EQ(1, unit->refCount);
    EXPECT_TRUE(level.removeTurret(SITE, true));
    EXPECT_EQ(0, unit->refCount);
}

TEST_P(BothTowers, AShotThatCannotBeLoadedCostsTenSeconds)
{
    FakeUnit* unit = enemyAt(60.0f);
    // Nothing holds the projectile sprite any more, so it is read again.
    tower->projectileSprite.setSprite(nullptr);
    LogCapture log;
    SpriteManager::failAllocations(1);
    step(*tower);
    SpriteManager::failAllocations(0);
    EXPECT_TRUE(log.has("ERR: Nie udalo sie zainicjowac pocisku"));
    EXPECT_TRUE(level.projectiles.empty());
    EXPECT_FLOAT_EQ(10.0f - STEP, tower->timer);
    // The tower keeps its target; the deleted shot gave its count back.
    EXPECT_EQ(unit, tower->target);
    EXPECT_EQ(1, unit->refCount);
}

TEST_P(BothTowers, TheShotLeavesFromThePointFromOfTheCurrentFrame)
{
    enemyAt(60.0f);
    tower->sprite.setSprite(launcher(true, 20.0f));
    step(*tower);
    ASSERT_EQ(1u, level.projectiles.size());
    EXPECT_EQ(centre() + Vec4(0.0f, 0.0f, GetParam().launchSign * 20.0f), level.projectiles[0]->position);

    // A frame without the point: from the field centre.
    tower->sprite.setSprite(launcher(false, 0.0f));
    tower->timer = 0.0f;
    step(*tower);
    ASSERT_EQ(2u, level.projectiles.size());
    EXPECT_EQ(centre(), level.projectiles[1]->position);
}

TEST_P(BothTowers, SearchingAndWaitingBetweenShotsAllocateNothing)
{
    enemyAt(tower->getRange() + 1.0f);
    AllocationCounter searching;
    step(*tower, 400);
    EXPECT_EQ(0, searching.stop());
    tower->timer = 0.0f;
    enemyAt(60.0f);
    step(*tower);
    ASSERT_EQ(1u, level.projectiles.size());
    AllocationCounter waiting;
    step(*tower, 50);
    EXPECT_EQ(0, waiting.stop());
}
