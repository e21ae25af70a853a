// The single-target tower's own part: its shot's numbers by level and its
// shot animation.
#include "game/tsingletarget.h"

#include "engine/graphics/sprite.h"
#include "game/psingletarget.h"
#include "support/towerfixture.h"

#include <gtest/gtest.h>

using Game::Turret;

TEST_F(TowerTest, TheSingleTargetShotByLevel)
{
    struct Row {
        int level;
        // Range in field diagonals and speed in ranges per second.
        float range, speed;
        float interval;
    };
    const Row rows[] = {
        { 0, 1.5f, 1.0f, 1.5f },
        { 1, 1.75f, 1.0f + 0.2f / 3.0f, 1.2f },
        { 2, 1.875f, 1.0f + 0.4f / 3.0f, 1.05f },
        { 3, 2.0f, 1.2f, 0.9f },
    };
    Game::Tower* tower = makeTower(Turret::SINGLE_TARGET);
    ASSERT_NE(nullptr, tower);
    FakeUnit* unit = enemyAt(60.0f);
    const float d = level.getFieldDiagonal();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        const auto* shot = dynamic_cast<const Game::PSingleTarget*>(shotAtLevel(*tower, row.level));
        ASSERT_NE(nullptr, shot);
        EXPECT_EQ(unit, shot->target);
        EXPECT_EQ(Game::Unit::DAMAGE_SINGLE, shot->damageKind);
        EXPECT_EQ(1.0f, shot->damage);
        EXPECT_FLOAT_EQ(row.range * d * row.speed, shot->speed);
        EXPECT_EQ(nullptr, shot->level);
        EXPECT_FLOAT_EQ(row.interval - STEP, tower->timer);
    }
}

TEST_F(TowerTest, EveryShotPlaysShootingAndThenTheFirstAnimation)
{
    Game::Tower* tower = makeTower(Turret::SINGLE_TARGET);
    ASSERT_NE(nullptr, tower);
    const Engine::Graphics::Sprite& sprite = *tower->sprite.sprite;
    EXPECT_EQ(sprite.getAnimation(0u), tower->sprite.animation);
    enemyAt(60.0f);
    step(*tower);
    EXPECT_EQ(sprite.findAnimation("shooting"), tower->sprite.animation);
    // Four frames at 12 per second, then back before the next shot.
    step(*tower, 30);
    EXPECT_EQ(sprite.getAnimation(0u), tower->sprite.animation);
    EXPECT_EQ(1u, level.projectiles.size());
}
