// What both towers do alike: first-shot timing, the choice of the weakest
// enemy, keeping and dropping the target, the wait after a search that
// found nobody, the reference counts on every path, a shot that cannot be
// loaded and the launch point.
#include "game/tower.h"

#include "engine/graphics/sprite.h"
#include "engine/graphics/spritemanager.h"
#include "game/pareaofeffect.h"
#include "game/projectile.h"
#include "game/psingletarget.h"
#include "support/allocationcounter.h"
#include "support/logcapture.h"
#include "support/towerfixture.h"

#include <gtest/gtest.h>

#include <string>

using Engine::Graphics::Sprite;
using Engine::Graphics::SpriteFrame;
using Engine::Graphics::SpriteManager;
using Game::FieldPos;
using Game::Tower;
using Game::Turret;

namespace {

constexpr int BOTH_TOWERS[] = { Turret::SINGLE_TARGET, Turret::AREA_OF_EFFECT };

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

// Where the shot of that tower aims: its unit, or the point of an area shot.
Vec4 aim(const Game::Projectile& shot)
{
    if (const auto* homing = dynamic_cast<const Game::PSingleTarget*>(&shot))
        return homing->target->position;
    return static_cast<const Game::PAreaOfEffect&>(shot).targetPoint;
}

} // namespace

TEST_F(TowerTest, TheSingleTargetTowerFiresAtOnceTheAreaTowerAfterItsInterval)
{
    struct Row {
        int type;
        // The step (of 0.016 s) that fires the first shot.
        int firstShot;
    };
    for (const Row row : { Row { Turret::SINGLE_TARGET, 1 }, Row { Turret::AREA_OF_EFFECT, 157 } }) {
        SCOPED_TRACE(row.type);
        Tower* tower = makeTower(row.type);
        ASSERT_NE(nullptr, tower);
        enemyAt(60.0f);
        step(*tower, row.firstShot - 1);
        EXPECT_TRUE(level.projectiles.empty());
        step(*tower);
        EXPECT_EQ(1u, level.projectiles.size());
    }
}

TEST_F(TowerTest, OfTwoWeakestEnemiesTheEarlierIsChosen)
{
    for (int type : BOTH_TOWERS) {
        SCOPED_TRACE(type);
        Tower* tower = makeTower(type);
        ASSERT_NE(nullptr, tower);
        tower->timer = 0.0f;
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
}

TEST_F(TowerTest, TheTargetIsKeptWhileInRangeAndDroppedTheStepItLeaves)
{
    for (int type : BOTH_TOWERS) {
        SCOPED_TRACE(type);
        Tower* tower = makeTower(type);
        ASSERT_NE(nullptr, tower);
        tower->timer = 0.0f;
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
}

TEST_F(TowerTest, WithNobodyInRangeTheNextSearchComesAWholeIntervalLater)
{
    struct Row {
        int type;
        // Steps after the empty search until the shot: a whole interval.
        int wait;
    };
    for (const Row row : { Row { Turret::SINGLE_TARGET, 93 }, Row { Turret::AREA_OF_EFFECT, 156 } }) {
        SCOPED_TRACE(row.type);
        Tower* tower = makeTower(row.type);
        ASSERT_NE(nullptr, tower);
        tower->timer = 0.0f;
        step(*tower);
        EXPECT_FLOAT_EQ(tower->getInterval() - STEP, tower->timer);
        enemyAt(60.0f);
        step(*tower, row.wait - 1);
        EXPECT_TRUE(level.projectiles.empty());
        step(*tower);
        EXPECT_EQ(1u, level.projectiles.size());
    }
}

TEST_F(TowerTest, ATargetKilledElsewhereIsLetGoAndTheLevelDeletesIt)
{
    for (int type : BOTH_TOWERS) {
        SCOPED_TRACE(type);
        Tower* tower = makeTower(type);
        ASSERT_NE(nullptr, tower);
        tower->timer = 0.0f;
        FakeUnit* unit = enemyAt(60.0f);
        step(*tower);
        // The tower's count, and the homing shot's.
        const int shots = type == Turret::SINGLE_TARGET ? 1 : 0;
        EXPECT_EQ(1 + shots, unit->refCount);
        unit->health = 0.0f;
        step(*tower);
        EXPECT_EQ(nullptr, tower->target);
        EXPECT_EQ(shots, unit->refCount);
        // The homing shot lets go in its next step, then the level deletes it.
        run(2);
        EXPECT_TRUE(level.units.empty());
    }
}

TEST_F(TowerTest, RemovingATowerGivesItsCountBack)
{
    for (int type : BOTH_TOWERS) {
        SCOPED_TRACE(type);
        Tower* tower = makeTower(type);
        ASSERT_NE(nullptr, tower);
        tower->timer = 0.0f;
        FakeUnit* unit = enemyAt(60.0f);
        step(*tower);
        level.projectiles.clear();
        EXPECT_EQ(1, unit->refCount);
        EXPECT_TRUE(level.removeTurret(SITE, true));
        EXPECT_EQ(0, unit->refCount);
    }
}

TEST_F(TowerTest, AShotThatCannotBeLoadedCostsTenSeconds)
{
    for (int type : BOTH_TOWERS) {
        SCOPED_TRACE(type);
        Tower* tower = makeTower(type);
        ASSERT_NE(nullptr, tower);
        tower->timer = 0.0f;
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
}

TEST_F(TowerTest, TheShotLeavesFromThePointFromOfTheCurrentFrame)
{
    struct Row {
        int type;
        bool withPoint;
        float height;
    };
    const Row rows[] = {
        { Turret::SINGLE_TARGET, true, -20.0f },
        { Turret::AREA_OF_EFFECT, true, 20.0f },
        { Turret::SINGLE_TARGET, false, 0.0f },
        { Turret::AREA_OF_EFFECT, false, 0.0f },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.type << " " << row.withPoint);
        Tower* tower = makeTower(row.type);
        ASSERT_NE(nullptr, tower);
        tower->sprite.setSprite(launcher(row.withPoint, 20.0f));
        tower->timer = 0.0f;
        enemyAt(60.0f);
        step(*tower);
        ASSERT_EQ(1u, level.projectiles.size());
        EXPECT_EQ(centre() + Vec4(0.0f, 0.0f, row.height), level.projectiles[0]->position);
    }
}

TEST_F(TowerTest, SearchingAndWaitingBetweenShotsAllocateNothing)
{
    for (int type : BOTH_TOWERS) {
        SCOPED_TRACE(type);
        Tower* tower = makeTower(type);
        ASSERT_NE(nullptr, tower);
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
}
