// FakeUnit: a stand-in unit for the game world's suites that test what
// acts on units (towers, projectiles, mines, tulben fields) without the
// real units' behaviour: it stays where the test puts it, records every
// hit and loses the bare damage (no factors, no soul, no tint).
//
// addFakeUnit makes one and appends it to the level's units, which owns and
// deletes it like any unit. Header only; needs no window.
#pragma once

#include "engine/math/vec4.h"
#include "game/level.h"
#include "game/unit.h"

#include <memory>
#include <vector>

class FakeUnit : public Game::Unit {
public:
    struct Hit {
        int kind;
        float damage;
    };

    explicit FakeUnit(Kind kind)
        : kind(kind)
    {
    }

    bool init(Game::Level* where, const Game::FieldPos&, const void*) override
    {
        level = where;
        return true;
    }
    void update(float) override { }
    void hit(int damageKind, float damage) override
    {
        hits.push_back({ damageKind, damage });
        health -= damage;
    }
    Kind getKind() override { return kind; }

    Kind kind;
    std::vector<Hit> hits;
};

// A new FakeUnit of that kind and health at the point, the last of the
// level's units.
inline FakeUnit* addFakeUnit(Game::Level& level, const Vec4& position, float health = 1.0f,
    Game::Unit::Kind kind = Game::Unit::INFANTRY)
{
    auto unit = std::make_unique<FakeUnit>(kind);
    unit->level = &level;
    unit->position = position;
    unit->waypoint = position;
    unit->health = health;
    unit->maxHealth = health;
    FakeUnit* raw = unit.get();
    level.units.push_back(std::move(unit));
    return raw;
}
