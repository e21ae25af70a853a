// The area tower's own part: its shot's numbers by level, aimed at where
// the target stood.
#include "game/tareaofeffect.h"

#include "game/pareaofeffect.h"
#include "support/towerfixture.h"

#include <gtest/gtest.h>

using Game::Turret;

TEST_F(TowerTest, TheAreaShotByLevel)
{
    struct Row {
        int level;
        // Range in field diagonals and speed in ranges per second.
        float range, speed;
        float interval;
    };
    const Row rows[] = {
        { 0, 1.5f, 0.5f, 2.5f },
        { 1, 1.75f, 0.5f + 0.25f / 3.0f, 2.0f },
        { 2, 2.25f, 0.5f + 0.5f / 3.0f, 1.75f },
        { 3, 3.0f, 0.75f, 1.6f },
    };
    Game::Tower* tower = makeTower(Turret::AREA_OF_EFFECT);
    ASSERT_NE(nullptr, tower);
    FakeUnit* unit = enemyAt(60.0f);
    const Vec4 stood = unit->position;
    const float d = level.getFieldDiagonal();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        unit->position = stood;
        const auto* shot = dynamic_cast<const Game::PAreaOfEffect*>(shotAtLevel(*tower, row.level));
        ASSERT_NE(nullptr, shot);
        EXPECT_EQ(Game::Unit::DAMAGE_AREA, shot->damageKind);
        EXPECT_EQ(0.75f, shot->damage);
        EXPECT_FLOAT_EQ(row.range * d * row.speed, shot->speed);
        EXPECT_FLOAT_EQ(row.range * d * 0.5f, shot->radius);
        EXPECT_EQ(&level, shot->level);
        EXPECT_FLOAT_EQ(row.interval - STEP, tower->timer);
        // A copy: the shot does not follow the unit.
        unit->position = stood + Vec4(10.0f, 0.0f, 0.0f);
        EXPECT_EQ(stood, shot->targetPoint);
    }
}
