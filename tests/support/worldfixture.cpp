#include "support/worldfixture.h"

#include "game/random.h"
#include "game/rules.h"
#include "game/tareaofeffect.h"
#include "game/tmine.h"
#include "game/tplayerbase.h"
#include "game/tsingletarget.h"
#include "game/tspawner.h"
#include "game/ttulbenfield.h"
#include "game/unit.h"

using Game::Turret;

void WorldTest::SetUp()
{
    HeadlessTest::SetUp();
    Game::setRules(0);
    Game::Random::seed(1);
    level.setSoundSink([this](const std::string& file, int) { sounds.push_back(file); });
}

void WorldTest::TearDown()
{
    level.clear();
    Game::setRules(0);
}

bool WorldTest::makeBoard(int width, int height, bool withBase)
{
    if (!level.create(width, height))
        return false;
    // As on a newly constructed level: create leaves the counters alone.
    level.playerFieldCount = 0;
    level.enemyFieldCount = 0;
    level.playerBuildingCount = 0;
    level.spawnerCount = 0;
    level.tulbenFieldCount = 0;
    level.unclaimedSouls = 0;
    level.spawnerTimer = 0.0f;
    level.resources = 0.0f;
    return !withBase || level.buildTurret(Game::FieldPos(0, 0), Turret::PLAYER_BASE);
}

std::unique_ptr<Turret> WorldTest::makeBuilding(int type)
{
    switch (type) {
    case Turret::PLAYER_BASE:
        return std::make_unique<Game::TPlayerBase>();
    case Turret::TULBEN_FIELD:
        return std::make_unique<Game::TTulbenField>();
    case Turret::SINGLE_TARGET:
        return std::make_unique<Game::TSingleTarget>();
    case Turret::AREA_OF_EFFECT:
        return std::make_unique<Game::TAreaOfEffect>();
    case Turret::MINE:
        return std::make_unique<Game::TMine>();
    default:
        return std::make_unique<Game::TSpawner>();
    }
}

void WorldTest::stand(int x, int y, int type)
{
    Game::Field* field = level.getField(Game::FieldPos(x, y));
    ASSERT_NE(nullptr, field);
    ASSERT_EQ(nullptr, field->building);
    std::unique_ptr<Turret> building = makeBuilding(type);
    building->position = Game::FieldPos(x, y);
    field->building = building.release();
}

Turret* WorldTest::build(int x, int y, int type)
{
    const Game::FieldPos pos(x, y);
    if (!level.buildTurret(pos, type)) {
        ADD_FAILURE() << "building type " << type << " on " << x << "," << y << " failed";
        return nullptr;
    }
    return level.getField(pos)->building;
}

Game::Unit* WorldTest::spawn(int kind, int x, int y, float hp)
{
    if (!level.spawnUnit(kind, Game::FieldPos(x, y), nullptr, hp, 1.0f)) {
        ADD_FAILURE() << "spawning kind " << kind << " on " << x << "," << y << " failed";
        return nullptr;
    }
    return level.units.back().get();
}

void WorldTest::run(int steps)
{
    for (int i = 0; i < steps; ++i)
        level.update(0.016f);
}
