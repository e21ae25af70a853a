/*
 * Sets up the base fixture: before each test it turns every rule off, seeds the generator and
 * routes sound sample names into sounds. makeBoard, build and spawn wrap the level's own calls and
 * record any failure. stand puts a building straight onto a field, bypassing buildTurret.
 */
#include "support/worldfixture.h"

#include "game/factory.h"
#include "game/random.h"
#include "game/rules.h"
#include "game/turret.h"
#include "game/unit.h"

using Game::Turret;

void WorldTest::SetUp()
{
    HeadlessTest::SetUp();
    Game::setRules(0);
    Game::Random::seed(1);
    // Only the file name is kept; the second argument is ignored.
    level.setSoundSink([this](const std::string& file, int) { sounds.push_back(file); });
}

void WorldTest::TearDown()
{
    level.clear();
    // Rules go back to 0 after each test, so a test that turned some on leaves none on for the
    // next one.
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
    // With a base, the board counts as made only if the player base can also be built on (0,0).
    return !withBase || level.buildTurret(Game::FieldPos(0, 0), Turret::PLAYER_BASE);
}

void WorldTest::stand(int x, int y, int type)
{
    Game::Field* field = level.getField(Game::FieldPos(x, y));
    // A failing ASSERT returns only from stand, because the function is void. The calling test
    // goes on running.
    ASSERT_NE(nullptr, field);
    ASSERT_EQ(nullptr, field->building);
    std::unique_ptr<Turret> building = Game::makeTurret(type);
    ASSERT_NE(nullptr, building);
    building->position = Game::FieldPos(x, y);
    // Ownership moves to the field through release, and the level deletes the building later.
    field->building = building.release();
}

Turret* WorldTest::build(int x, int y, int type)
{
    const Game::FieldPos pos(x, y);
    if (!level.buildTurret(pos, type)) {
        ADD_FAILURE() << "building type " << type << " on " << x << "," << y << " failed";
        return nullptr;
    }
    // The field exists here because buildTurret succeeded on it.
    return level.getField(pos)->building;
}

Game::Unit* WorldTest::spawn(int kind, int x, int y, float hp)
{
    if (!level.spawnUnit(kind, Game::FieldPos(x, y), nullptr, hp, 1.0f)) {
        ADD_FAILURE() << "spawning kind " << kind << " on " << x << "," << y << " failed";
        return nullptr;
    }
    // The new unit is taken to be the last entry of level.units.
    return level.units.back().get();
}

void WorldTest::run(int steps)
{
    for (int i = 0; i < steps; ++i)
        level.update(0.016f);
}
