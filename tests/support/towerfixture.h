// TowerTest: the fixture of the towers' suites: a WorldTest with an 8 x 8
// board, the player base, and one tower on field (4,4), which is made the
// player's for it; enemies are FakeUnits put at distances east of the
// tower's centre. Header only.
#pragma once

#include "game/field.h"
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
    // The tower's own steps of STEP seconds, without the rest of the level.
    static void step(Game::Tower& tower, int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
            tower.update(STEP);
    }

    static constexpr Game::FieldPos SITE { 4, 4 };
};
