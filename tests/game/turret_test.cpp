// The building base and what each kind of building fixes: its constants,
// ranges and intervals, its zone by level, its sprites' error lines, the
// counted target; the burrow's tests of its surroundings and the wave table.
#include "game/turret.h"

#include "engine/graphics/spriteinstance.h"
#include "engine/graphics/spritemanager.h"
#include "game/factory.h"
#include "game/psingletarget.h"
#include "game/spawnerwave.h"
#include "game/tareaofeffect.h"
#include "game/tmine.h"
#include "game/tplayerbase.h"
#include "game/tsingletarget.h"
#include "game/tspawner.h"
#include "game/ttulbenfield.h"
#include "game/unit.h"
#include "support/logcapture.h"
#include "support/worldfixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using Engine::Graphics::SpriteInstance;
using Engine::Graphics::SpriteManager;
using Game::FieldPos;
using Game::TSpawner;
using Game::Turret;
using Game::Unit;
using Game::Owner::ENEMY;
using Game::Owner::NEUTRAL;
using Game::Owner::PLAYER;

namespace {

class Buildings : public WorldTest {
protected:
    // Returns the building pointer stored on field (x, y); the corner loop further down reads null
    // as a free field that may take a mine.
    Turret* at(int x, int y) { return level.getField(FieldPos(x, y))->building; }
    // How many fields of the board the building holds a claim on.
    size_t claims(const Turret& building) const { return building.claimedFields.size(); }
};

} // namespace

// Each kind is made through Game::makeTurret and checked against its row of per-class constants,
// then against the state every fresh building starts in: health 1.0, upgrade level 0, position
// (-1,-1) and no level, so nothing is placed yet.
TEST(BuildingKinds, ConstantsByClass)
{
    struct Row {
        int type;
        int maxUpgradeLevel;
        bool walkable, flat, upgradable, removable;
    };
    // The flags vary on their own: the player base is walkable but not flat, the area tower flat
    // but not walkable, and the burrow, with a maximum upgrade level of 0, can be neither upgraded
    // nor removed.
    const Row rows[] = {
        { Turret::PLAYER_BASE, 5, true, false, false, false },
        { Turret::TULBEN_FIELD, 6, true, true, false, true },
        { Turret::SINGLE_TARGET, 3, false, false, true, true },
        { Turret::AREA_OF_EFFECT, 3, false, true, true, true },
        { Turret::MINE, 4, true, true, true, true },
        { Turret::SPAWNER, 0, true, true, false, false },
    };
    for (const Row& row : rows) {
        // The trace prints the type number, so a failing expectation names the row it came from.
        SCOPED_TRACE(row.type);
        const std::unique_ptr<Turret> building = Game::makeTurret(row.type);
        EXPECT_EQ(row.type, building->getType());
        EXPECT_EQ(row.maxUpgradeLevel, building->maxUpgradeLevel);
        EXPECT_EQ(row.walkable, building->isWalkable());
        EXPECT_EQ(row.flat, building->isFlat());
        EXPECT_EQ(row.upgradable, building->canUpgrade());
        EXPECT_EQ(row.removable, building->canRemove());
        EXPECT_EQ(1.0f, building->health);
        EXPECT_EQ(0, building->upgradeLevel);
        EXPECT_EQ(FieldPos(-1, -1), building->position);
        EXPECT_EQ(nullptr, building->level);
    }
}

// Range, firing interval and upkeep are read for each kind at chosen upgrade levels on a 10x10
// board, with a fresh building for every row so no state carries over between rows.
TEST_F(Buildings, RangesIntervalsAndUpkeepByLevel)
{
    ASSERT_TRUE(makeBoard(10, 10));
    // Single-target and area ranges are multiples of this diagonal, for example 1.875 * d for a
    // single-target tower at level 2, while the mine's 32.0 is a fixed distance.
    const float d = level.getFieldDiagonal();
    struct Row {
        int type, level;
        float range, interval, upkeep;
    };
    // Levels past the maximum (single target 4, mine 5, tulben field 7) give back the level-0
    // range and interval, yet the single target's upkeep keeps its 0.01 steps and reaches 0.05;
    // the three tulben rows fit 10 + l(l+1)/2 seconds, 11 at level 1 and 31 at level 6.
    const Row rows[] = {
        { Turret::SINGLE_TARGET, 0, 1.5f * d, 1.5f, 0.01f },
        { Turret::SINGLE_TARGET, 1, 1.75f * d, 1.2f, 0.02f },
        { Turret::SINGLE_TARGET, 2, 1.875f * d, 1.05f, 0.03f },
        { Turret::SINGLE_TARGET, 3, 2.0f * d, 0.9f, 0.04f },
        { Turret::SINGLE_TARGET, 4, 1.5f * d, 1.5f, 0.05f },
        { Turret::AREA_OF_EFFECT, 0, 1.5f * d, 2.5f, 0.05f },
        { Turret::AREA_OF_EFFECT, 1, 1.75f * d, 2.0f, 0.1f },
        { Turret::AREA_OF_EFFECT, 2, 2.25f * d, 1.75f, 0.15f },
        { Turret::AREA_OF_EFFECT, 3, 3.0f * d, 1.6f, 0.2f },
        { Turret::MINE, 0, 32.0f, 5.0f, 0.0f },
        { Turret::MINE, 1, 32.0f, 4.75f, 0.0f },
        { Turret::MINE, 2, 32.0f, 4.25f, 0.0f },
        { Turret::MINE, 3, 32.0f, 3.5f, 0.0f },
        { Turret::MINE, 4, 32.0f, 2.5f, 0.0f },
        { Turret::MINE, 5, 32.0f, 5.0f, 0.0f },
        { Turret::TULBEN_FIELD, 0, 0.0f, 10.0f, 0.0f },
        { Turret::TULBEN_FIELD, 1, 0.0f, 11.0f, 0.0f },
        { Turret::TULBEN_FIELD, 6, 0.0f, 31.0f, 0.0f },
        { Turret::TULBEN_FIELD, 7, 0.0f, 10.0f, 0.0f },
        { Turret::SPAWNER, 0, 0.0f, 0.0f, 0.0f },
        { Turret::PLAYER_BASE, 2, 0.0f, 8.0f, 0.0f },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.type << " at " << row.level);
        const std::unique_ptr<Turret> building = Game::makeTurret(row.type);
        // The level is attached before any getter runs, since the expected ranges were taken from
        // this level's field diagonal.
        building->level = &level;
        building->upgradeLevel = row.level;
        EXPECT_FLOAT_EQ(row.range, building->getRange());
        EXPECT_FLOAT_EQ(row.interval, building->getInterval());
        EXPECT_FLOAT_EQ(row.upkeep, building->getUpkeep());
    }
    // A mine that has gone off yields; an eaten tulben field counts seconds.
    Game::TMine spent;
    spent.armed = false;
    spent.upgradeLevel = 1;
    // A disarmed mine at level 1 reports an upkeep of -0.2, below zero where every armed mine row
    // above gives 0; both buildings here are built directly by type and given no level.
    EXPECT_FLOAT_EQ(-0.2f, spent.getUpkeep());
    Game::TTulbenField eaten;
    eaten.eaten = true;
    eaten.upgradeLevel = 4;
    // Once eaten, the field reports a flat 1.0 s interval at level 4 instead of a value from its
    // level table.
    EXPECT_EQ(1.0f, eaten.getInterval());
}

// On a fresh 12x12 board per kind, a tower built on the claimed centre field is raised one level
// at a time and claimFields is run again, checking its zone size and the player's field count
// after each call.
TEST_F(Buildings, TowerZonesByLevel)
{
    // Fields held at levels 0 to 3 on a board wide enough for every zone.
    struct Row {
        int type;
        size_t fields[4];
    };
    // The area tower's counts are the squares of 3, 5, 7 and 9, the single-target tower's grow
    // only at level 2, and the mine holds just its own field at every level.
    const Row rows[] = {
        { Turret::SINGLE_TARGET, { 5, 5, 13, 13 } },
        { Turret::AREA_OF_EFFECT, { 9, 25, 49, 81 } },
        { Turret::MINE, { 1, 1, 1, 1 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        ASSERT_TRUE(makeBoard(12, 12));
        // The centre field has to be the player's before the tower is built on it, and the count
        // read next already includes it.
        level.claimField(FieldPos(6, 6), PLAYER);
        // The player's fields but the tower's own.
        const uint32_t others = level.playerFieldCount - 1;
        Turret* tower = build(6, 6, row.type);
        ASSERT_NE(nullptr, tower);
        // Each claimFields call must replace the previous zone, not add to it: at level 3 the area
        // tower holds 81 fields and the player count is others + 81, not the sum over all levels.
        for (int l = 0; l <= 3; ++l) {
            tower->upgradeLevel = l;
            EXPECT_TRUE(tower->claimFields());
            EXPECT_EQ(row.fields[l], claims(*tower)) << l;
            EXPECT_EQ(others + row.fields[l], level.playerFieldCount) << l;
        }
        // Every field is held once, the own one too.
        EXPECT_EQ(2, level.getField(FieldPos(6, 6))->claimCount);
        // Removing the tower drops its whole zone, which leaves only the player's own claim on the
        // centre field, hence others + 1.
        EXPECT_TRUE(level.removeTurret(FieldPos(6, 6), true));
        EXPECT_EQ(others + 1, level.playerFieldCount);
    }
}

// An area tower at level 0 would hold a 3x3 block, but at (1,0) its top row lies at y = -1, so
// only x 0..2 by y 0..1 remain, 6 fields.
TEST_F(Buildings, AtTheEdgeOnlyFieldsOnTheBoardAreClaimed)
{
    ASSERT_TRUE(makeBoard(4, 4));
    LogCapture log;
    Turret* tower = build(1, 0, Turret::AREA_OF_EFFECT);
    ASSERT_NE(nullptr, tower);
    EXPECT_EQ(6u, claims(*tower));
    // None of the captured lines may contain this fragment, so clipping the zone at the edge must
    // not log that kind of error.
    for (const std::string& line : log.messages())
        EXPECT_EQ(std::string::npos, line.find("wlasciciela")) << line;
}

// A burrow holds its own field plus its four side neighbours; at (3,3) on a 5x5 board all four lie
// on the board, so 5 fields, all counted as the enemy's.
TEST_F(Buildings, ABurrowHoldsItsFieldAndItsNeighboursButNotThePlayers)
{
    ASSERT_TRUE(makeBoard(5, 5));
    Turret* burrow = build(3, 3, Turret::SPAWNER);
    ASSERT_NE(nullptr, burrow);
    EXPECT_EQ(5u, claims(*burrow));
    EXPECT_EQ(5u, level.enemyFieldCount);

    // Next to a player field: that neighbour stays the player's.
    ASSERT_TRUE(makeBoard(5, 5));
    // At (2,0) the neighbours are (1,0), (3,0), (2,1) and the off-board (2,-1); (1,0) belongs to
    // the player on a fresh board and is skipped, leaving 3 claims.
    Turret* near = build(2, 0, Turret::SPAWNER);
    ASSERT_NE(nullptr, near);
    EXPECT_EQ(PLAYER, level.getOwner(FieldPos(1, 0)));
    EXPECT_EQ(ENEMY, level.getOwner(FieldPos(3, 0)));
    EXPECT_EQ(3u, claims(*near));
    // Removal gives back only what the burrow took: no enemy field is left and (1,0) is still the
    // player's.
    EXPECT_TRUE(level.removeTurret(FieldPos(2, 0), true));
    EXPECT_EQ(0u, level.enemyFieldCount);
    EXPECT_EQ(PLAYER, level.getOwner(FieldPos(1, 0)));
}

// Two side-by-side burrows on a board without a base each claim the other's field as a neighbour,
// so both fields carry 2 claims.
TEST_F(Buildings, ABurrowGivesBackStraightOnTheLevel)
{
    ASSERT_TRUE(makeBoard(5, 5, false));
    Turret* first = build(2, 2, Turret::SPAWNER);
    Turret* second = build(3, 2, Turret::SPAWNER);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(2, level.getField(FieldPos(3, 2))->claimCount);
    EXPECT_EQ(2, level.getField(FieldPos(2, 2))->claimCount);
    // The second burrow's release takes one claim off each of its five
    // fields, its own and the first burrow's among them.
    EXPECT_TRUE(level.removeTurret(FieldPos(3, 2), true));
    EXPECT_EQ(1, level.getField(FieldPos(2, 2))->claimCount);
    EXPECT_EQ(1, level.getField(FieldPos(3, 2))->claimCount);
    // (4,2) was held by the second burrow alone and falls back to neutral; (1,2) is held only by
    // the first and stays the enemy's.
    EXPECT_EQ(NEUTRAL, level.getOwner(FieldPos(4, 2)));
    EXPECT_EQ(ENEMY, level.getOwner(FieldPos(1, 2)));
}

// One sprite allocation is made to fail during load and place; the sprites listed in held are
// loaded first, so the failure falls on a later sprite and the row's error line names which one
// failed.
TEST_F(Buildings, SpriteFailuresAndTheirLines)
{
    struct Row {
        int type;
        // Sprites that load before the failing one.
        std::vector<std::string> held;
        std::string error;
    };
    const Row rows[] = {
        { Turret::PLAYER_BASE, {}, "ERR: Nie udalo sie wczytac sprite" },
        { Turret::TULBEN_FIELD, {}, "ERR: Nie udalo sie wczytac sprite wiezy" },
        { Turret::SINGLE_TARGET, {}, "ERR: Nie udalo sie wczytac sprite" },
        { Turret::SINGLE_TARGET, { "sprite/turret_single.xml" },
            "ERR: Nie udalo sie wczytac sprite pocisku" },
        { Turret::AREA_OF_EFFECT, { "sprite/turret_aoe.xml" }, "ERR: Nie udalo sie wczytac sprite pocisku" },
        { Turret::MINE, {}, "ERR: Nie udalo sie wczytac sprite" },
        { Turret::SPAWNER, {}, "ERR: Nie udalo sie wczytac sprite" },
        { Turret::SPAWNER, { "sprite/turret_spawner.xml" },
            "ERR: Nie udalo sie wczytac sprite (overcharge)" },
        // Loaded, then placed without its upgrade markers.
        { Turret::MINE, { "sprite/turret_mine.xml" }, "ERR: Nie udalo sie zainicjowac wiezy" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.error);
        // The held sprites live in this vector only for the row and are released when the loop
        // body ends.
        std::vector<SpriteInstance> held;
        for (const std::string& file : row.held)
            held.emplace_back(file);
        const std::unique_ptr<Turret> building = Game::makeTurret(row.type);
        LogCapture log;
        // failAllocations(0) runs straight after the call, so the next row's held sprites and
        // later tests allocate normally.
        SpriteManager::failAllocations(1);
        // The && means place is only tried once load has succeeded, so the error checked comes
        // from whichever step failed first.
        const bool ready = building->load() && building->place(&level, FieldPos(0, 0));
        SpriteManager::failAllocations(0);
        EXPECT_FALSE(ready);
        EXPECT_TRUE(log.has(row.error));
    }
}

// A second load of the same burrow still returns true, logs an error naming the object, and leaves
// its state at INIT.
TEST_F(Buildings, ABurrowLoadedTwiceSaysSo)
{
    TSpawner burrow;
    ASSERT_TRUE(burrow.load());
    LogCapture log;
    EXPECT_TRUE(burrow.load());
    char line[64];
    // The expected line carries the burrow's address in %p form, so it can only match a message
    // logged for this very object.
    std::snprintf(line, sizeof line, "ERR: %p: already init'ed", static_cast<void*>(&burrow));
    EXPECT_TRUE(log.has(line));
    EXPECT_EQ(TSpawner::INIT, burrow.state);
}

// A tower's target carries a reference count: setting a target raises it, setting the same one
// again leaves it alone, switching moves the count from the old unit to the new one, and removing
// the tower gives it back.
TEST_F(Buildings, TheTargetIsCounted)
{
    ASSERT_TRUE(makeBoard(4, 4));
    Turret* tower = build(1, 1, Turret::SINGLE_TARGET);
    Unit* first = spawn(Unit::INFANTRY, 2, 2);
    Unit* second = spawn(Unit::INFANTRY, 3, 3);
    ASSERT_TRUE(tower && first && second);
    // setTarget returns the unit it now aims at, and the first unit's count goes from 0 to 1.
    EXPECT_EQ(first, tower->setTarget(first));
    EXPECT_EQ(1, first->refCount);
    tower->setTarget(first);
    EXPECT_EQ(1, first->refCount);
    tower->setTarget(second);
    EXPECT_EQ(0, first->refCount);
    EXPECT_EQ(1, second->refCount);
    // Removal gives the count back.
    EXPECT_TRUE(level.removeTurret(FieldPos(1, 1), true));
    EXPECT_EQ(0, second->refCount);
}

// The homing shot takes a count on its unit when it is built and gives it back when it is
// destroyed; the inner block ends the shot's life before the last check.
TEST_F(Buildings, AHomingShotHoldsItsTargetUntilItGoes)
{
    ASSERT_TRUE(makeBoard(4, 4));
    Unit* unit = spawn(Unit::ARMORED, 2, 2);
    ASSERT_NE(nullptr, unit);
    {
        Game::PSingleTarget shot(unit, 1.0f, 50.0f);
        EXPECT_EQ(1, unit->refCount);
        EXPECT_EQ(Unit::DAMAGE_SINGLE, shot.damageKind);
        // The third constructor argument ends up as the shot's speed.
        EXPECT_EQ(50.0f, shot.speed);
        EXPECT_TRUE(shot.alive);
        EXPECT_EQ(nullptr, shot.level);
        EXPECT_TRUE(shot.load());
        EXPECT_NE(nullptr, shot.sprite.sprite);
    }
    EXPECT_EQ(0, unit->refCount);
}

// The burrow's static checks are run against an 8x8 board that holds a player field, a tulben
// field, an area tower and four burrows.
TEST_F(Buildings, TheBurrowsTestsOfItsSurroundings)
{
    ASSERT_TRUE(makeBoard(8, 8));
    // A player field round (2,5), a tulben field on a player field round
    // (6,5), an area tower near (5,1), burrows round (5,6).
    level.setOwner(FieldPos(1, 5), PLAYER);
    level.setOwner(FieldPos(6, 4), PLAYER);
    stand(6, 4, Turret::TULBEN_FIELD);
    stand(4, 0, Turret::AREA_OF_EFFECT);
    for (const FieldPos& pos : { FieldPos(4, 6), FieldPos(5, 7), FieldPos(6, 7), FieldPos(4, 7) })
        stand(pos.x, pos.y, Turret::SPAWNER);

    // (2,5) touches the player field (1,5), while (3,5) lies two fields away and is clear.
    EXPECT_FALSE(TSpawner::isClearOfPlayer(level, FieldPos(2, 5)));
    EXPECT_TRUE(TSpawner::isClearOfPlayer(level, FieldPos(3, 5)));
    // (6,5) touches (6,4), a player field with a tulben field standing on it, and is still clear;
    // (0,0) lies among the base's player fields; (9,9) lies off the board and counts as clear.
    EXPECT_TRUE(TSpawner::isClearOfPlayer(level, FieldPos(6, 5)));
    EXPECT_FALSE(TSpawner::isClearOfPlayer(level, FieldPos(0, 0)));
    EXPECT_TRUE(TSpawner::isClearOfPlayer(level, FieldPos(9, 9)));

    // (5,1) touches the area tower at (4,0) only by its corner, so diagonal neighbours count;
    // (6,1) is two columns away.
    EXPECT_FALSE(TSpawner::isFreeOfAreaTowers(level, FieldPos(5, 1)));
    EXPECT_TRUE(TSpawner::isFreeOfAreaTowers(level, FieldPos(6, 1)));

    // A tulben field can be colonised, other buildings and the player's
    // surroundings cannot; fields off the board neither.
    EXPECT_TRUE(TSpawner::canColonise(level, FieldPos(6, 4)));
    EXPECT_FALSE(TSpawner::canColonise(level, FieldPos(4, 0)));
    EXPECT_FALSE(TSpawner::canColonise(level, FieldPos(2, 5)));
    EXPECT_TRUE(TSpawner::canColonise(level, FieldPos(3, 5)));
    // Off the board, (8,5) cannot be colonised, although isClearOfPlayer reported true for the
    // off-board (9,9).
    EXPECT_FALSE(TSpawner::canColonise(level, FieldPos(8, 5)));

    // The four burrows all lie within one field of (5,6), diagonals included; from (5,7) the
    // result is 3, so the burrow on the tested field itself is not counted.
    EXPECT_EQ(4, TSpawner::countSpawnersAround(level, FieldPos(5, 6)));
    EXPECT_EQ(3, TSpawner::countSpawnersAround(level, FieldPos(5, 7)));
    EXPECT_EQ(0, TSpawner::countSpawnersAround(level, FieldPos(0, 0)));
}

// The burrow stands at the centre of a 5x5 board without a base, so the whole board is its 5x5
// block.
TEST_F(Buildings, ABurrowLooksForAFieldToColoniseWithoutTheCorners)
{
    ASSERT_TRUE(makeBoard(5, 5, false));
    Turret* burrow = build(2, 2, Turret::SPAWNER);
    ASSERT_NE(nullptr, burrow);
    const TSpawner& spawner = static_cast<const TSpawner&>(*burrow);
    EXPECT_TRUE(spawner.hasColonisableField());
    // Only the four corners of its 5x5 block left: it finds none.
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool corner = (x == 0 || x == 4) && (y == 0 || y == 4);
            // The burrow's own field already holds a building and is skipped; each other free
            // non-corner field gets a mine, so only the four corners stay empty.
            if (!corner && !at(x, y))
                stand(x, y, Turret::MINE);
        }
    }
    EXPECT_FALSE(spawner.hasColonisableField());
}

// The wave table has 50 rows, the health per row never falls, and reading past the end gives the
// last row.
TEST(SpawnerWaves, TheTable)
{
    ASSERT_EQ(50, Game::SpawnerWave::COUNT);
    // The first five waves: one light unit, 2 s apart, 5 s of waiting.
    for (int i = 0; i < 5; ++i) {
        const Game::SpawnerWave& wave = Game::SpawnerWave::row(i);
        EXPECT_EQ(1, wave.infantry);
        EXPECT_EQ(0, wave.armored);
        EXPECT_EQ(2.0f, wave.interval);
        EXPECT_EQ(5.0f, wave.pause);
    }
    // Row 39 is a break; the health grows wave by wave.
    EXPECT_EQ(0, Game::SpawnerWave::row(39).infantry + Game::SpawnerWave::row(39).armored);
    EXPECT_EQ(10.0f, Game::SpawnerWave::row(39).pause);
    for (int i = 1; i < Game::SpawnerWave::COUNT; ++i)
        EXPECT_GE(Game::SpawnerWave::row(i).hp, Game::SpawnerWave::row(i - 1).hp) << i;
    // Exact float comparison is used on purpose: these values are expected to be stored exactly as
    // written.
    EXPECT_EQ(1.21f, Game::SpawnerWave::row(21).hp);
    EXPECT_EQ(10.95f, Game::SpawnerWave::row(49).hp);
    EXPECT_EQ(10, Game::SpawnerWave::row(49).armored);
    // The last row repeats for ever.
    EXPECT_EQ(&Game::SpawnerWave::row(49), &Game::SpawnerWave::row(50));
}
