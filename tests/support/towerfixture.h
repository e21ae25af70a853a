// TowerTest: the fixture of the towers' suites: a WorldTest with an 8 x 8
// board, the player base, and one tower on field (4,4), which is made the
// player's for it; enemies are FakeUnits put at distances east of the
// tower's centre. Header only.
#pragma once

#include "game/field.h"
#include "game/projectile.h"
#include "game/tower.h"
#include "support/fakeunit.h"
#include "support/worldfixture.h"

class TowerTest : public WorldTest {
protected:
    static constexpr float STEP = 0.016f;

    // The tower of that type on (4,4), or null after a recorded failure.
    Game::Tower* makeTower(int type)
    {
        if (!makeBoard(8, 8)) {
            ADD_FAILURE() << "no board";
            return nullptr;
        }
        level.setOwner(SITE, Game::Owner::PLAYER);
        return static_cast<Game::Tower*>(build(SITE.x, SITE.y, type));
    }
    Vec4 centre() const { return level.fieldCentre(SITE); }
    // An enemy dx world units east of the tower's centre.
    FakeUnit* enemyAt(float dx, float health = 1.0f)
    {
        return addFakeUnit(level, centre() + Vec4(dx, 0.0f, 0.0f), health);
    }
    // A tower of that type whose timer has run out, one step from
    // firing.
    Game::Tower* readyTower(int type)
    {
        Game::Tower* tower = makeTower(type);
        if (tower)
            tower->timer = 0.0f;
        return tower;
    }
    // The one projectile that tower fires in a step at its level, the
    // projectiles before cleared away.
    const Game::Projectile* shotAtLevel(Game::Tower& tower, int upgradeLevel)
    {
        tower.upgradeLevel = upgradeLevel;
        tower.timer = 0.0f;
        level.projectiles.clear();
        step(tower);
        return level.projectiles.size() == 1 ? level.projectiles[0].get() : nullptr;
    }
    // The tower's own steps of STEP seconds, without the rest of the level.
    static void step(Game::Tower& tower, int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
            tower.update(STEP);
    }

    static constexpr Game::FieldPos SITE { 4, 4 };
};
