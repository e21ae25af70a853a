// Building and removal (the order of the checks, ownership, costs, the
// path-cut refusal, clean refusals of buildings that cannot be set up),
// upkeep and debt, the placement of new burrows, and the sweeps of the
// simulation step.
#include "game/level.h"

#include "engine/graphics/spritemanager.h"
#include "game/pareaofeffect.h"
#include "game/particleemitter.h"
#include "game/psingletarget.h"
#include "game/rules.h"
#include "game/tmine.h"
#include "game/turret.h"
#include "game/unit.h"
#include "support/allocationcounter.h"
#include "support/logcapture.h"
#include "support/worldfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using Engine::Graphics::SpriteInstance;
using Engine::Graphics::SpriteManager;
using Game::FieldPos;
using Game::Turret;
using Game::Unit;
using Game::Rule::BUILD_COSTS;
using Game::Rule::HEALTH_LOSS;
using Game::Rule::UPKEEP;

namespace {

class Building : public WorldTest {
protected:
    // The log entries of one buildTurret, and its result.
    std::vector<std::string> attempt(int x, int y, int type, bool* result = nullptr)
    {
        LogCapture log(15);
        const bool built = level.buildTurret(FieldPos(x, y), type);
        if (result)
            *result = built;
        return log.messages();
    }
    Turret* at(int x, int y) { return level.getField(FieldPos(x, y))->building; }
};

// A unit that records what the level does to it.
class ProbeUnit : public Unit {
public:
    bool init(Game::Level* where, const FieldPos&, const void*) override
    {
        level = where;
        return true;
    }
    void update(float) override { ++updates; }
    void hit(int kind, float damage) override
    {
        hits.push_back(kind);
        damages.push_back(damage);
    }
    Kind getKind() override { return INFANTRY; }

    int updates = 0;
    std::vector<int> hits;
    std::vector<float> damages;
};

// A building that builds and removes others from inside its update, as
// burrows and the fallen base do, and records its own updates.
class BuilderTurret : public Turret {
public:
    BuilderTurret()
        : Turret(0)
    {
    }
    bool load() override { return true; }
    bool place(Game::Level* where, const FieldPos& pos) override
    {
        level = where;
        position = pos;
        return true;
    }
    bool claimFields() override { return true; }
    bool releaseFields() override { return true; }
    void update(float) override
    {
        ++updates;
        for (const FieldPos& pos : removals)
            level->removeTurret(pos, true);
        for (const FieldPos& pos : builds)
            level->buildTurret(pos, SPAWNER);
        removals.clear();
        builds.clear();
    }
    int getType() override { return SPAWNER; }
    bool isWalkable() override { return true; }

    int updates = 0;
    std::vector<FieldPos> removals;
    std::vector<FieldPos> builds;
};

ProbeUnit* addProbe(Game::Level& level, float health, int refCount = 0)
{
    auto probe = std::make_unique<ProbeUnit>();
    probe->init(&level, FieldPos(), nullptr);
    probe->health = health;
    probe->refCount = refCount;
    ProbeUnit* raw = probe.get();
    level.units.push_back(std::move(probe));
    return raw;
}

} // namespace

TEST_F(Building, TheChecksComeInTheirOrder)
{
    ASSERT_TRUE(makeBoard(4, 4));
    Game::setRules(BUILD_COSTS);
    level.resources = 4.99f;
    spawn(Unit::INFANTRY, 1, 0);
    spawn(Unit::INFANTRY, 3, 3);
    level.setOwner(FieldPos(3, 3), Game::Owner::PLAYER);

    // Off the board: refused without a word.
    EXPECT_TRUE(attempt(4, 0, Turret::SINGLE_TARGET).empty());
    // The field is taken, whatever else is wrong.
    EXPECT_EQ(
        std::vector<std::string> { "WARN: Pole 0,0 jest juz zajete" }, attempt(0, 0, Turret::SINGLE_TARGET));
    // The cost comes before the unit standing there.
    EXPECT_EQ(std::vector<std::string> { "WARN: Brak wystarczajacych zasobow (4.99 -> 5.00)" },
        attempt(1, 0, Turret::SINGLE_TARGET));
    // The unit comes before the type, and before the ownership.
    EXPECT_EQ(std::vector<std::string> { "WARN: Jednostki stoja na polu 1,0" }, attempt(1, 0, 9));
    EXPECT_EQ(
        std::vector<std::string> { "WARN: Jednostki stoja na polu 3,3" }, attempt(3, 3, Turret::SPAWNER));
    // Unknown types, negative ones too, before the ownership.
    EXPECT_EQ(std::vector<std::string> { "ERR: Nie udalo sie utworzyc wiezy" }, attempt(3, 0, 6));
    EXPECT_EQ(std::vector<std::string> { "ERR: Nie udalo sie utworzyc wiezy" }, attempt(3, 0, -1));

    EXPECT_EQ(4.99f, level.resources);
    EXPECT_EQ(1u, level.playerBuildingCount);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(Building, OnlyLivingUnitsBlockTheirField)
{
    struct Case {
        float health;
        bool built;
    };
    // A dead unit that a tower or a shot still holds lies on its field until
    // it is let go; it keeps no one from building there.
    const Case cases[] = { { 1.0f, false }, { 0.0f, true }, { -0.5f, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        ASSERT_TRUE(makeBoard(4, 4));
        Unit* unit = spawn(Unit::INFANTRY, 2, 1);
        ASSERT_NE(nullptr, unit);
        unit->health = c.health;
        unit->refCount = 1;
        bool built = false;
        const std::vector<std::string> log = attempt(2, 1, Turret::TULBEN_FIELD, &built);
        EXPECT_EQ(c.built, built);
        EXPECT_EQ(c.built, at(2, 1) != nullptr);
        EXPECT_EQ(
            c.built, std::find(log.begin(), log.end(), "WARN: Jednostki stoja na polu 2,1") == log.end());
        // The tulben field still counts whoever lies on it.
        EXPECT_TRUE(level.isUnitOnField(FieldPos(2, 1)));
        unit->refCount = 0;
        level.clear();
    }
}

TEST_F(Building, ATowerCostsWhatItCostsAndClicks)
{
    ASSERT_TRUE(makeBoard(4, 4));
    Game::setRules(BUILD_COSTS);
    level.resources = 5.0f;
    bool built = false;
    attempt(1, 1, Turret::SINGLE_TARGET, &built);
    ASSERT_TRUE(built);
    EXPECT_EQ(0.0f, level.resources);
    EXPECT_EQ(std::vector<std::string> { "sounds/gui_click.ogg" }, sounds);
    EXPECT_EQ(2u, level.playerBuildingCount);
    // Its plus claims (2,1) and (1,2) for the player.
    EXPECT_EQ(Game::Owner::PLAYER, level.getOwner(FieldPos(2, 1)));
    EXPECT_EQ(Game::Owner::PLAYER, level.getOwner(FieldPos(1, 2)));
    EXPECT_EQ(Game::Owner::NEUTRAL, level.getOwner(FieldPos(2, 2)));
    EXPECT_EQ(2, level.getField(FieldPos(1, 1))->claimCount);

    // A tulben field costs nothing and makes no sound.
    sounds.clear();
    attempt(2, 2, Turret::TULBEN_FIELD, &built);
    ASSERT_TRUE(built);
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(1u, level.tulbenFieldCount);
    EXPECT_EQ(3u, level.playerBuildingCount);
}

TEST_F(Building, WhereEachTypeMayStand)
{
    const char* const enemyField = "WARN: Nie mozna zbudowac wiezy gracza na polu przeciwnika";
    const char* const playerOnly = "WARN: Mozna zbudowac tylko na polu gracza";
    const char* const playerField = "WARN: Nie mozna zbudowac wiezy przeciwnika na polu gracza";
    // By type, the refusal on a neutral, a player and an enemy field (null:
    // built).
    const char* const refusals[Turret::TYPE_COUNT][3] = {
        { nullptr, nullptr, enemyField },
        { nullptr, nullptr, enemyField },
        { playerOnly, nullptr, playerOnly },
        { playerOnly, nullptr, playerOnly },
        { playerOnly, nullptr, playerOnly },
        { nullptr, playerField, nullptr },
    };
    for (int type = 0; type < Turret::TYPE_COUNT; ++type) {
        for (int owner = 0; owner < 3; ++owner) {
            SCOPED_TRACE(::testing::Message() << "type " << type << " on owner " << owner);
            ASSERT_TRUE(makeBoard(5, 5));
            level.setOwner(FieldPos(3, 3), owner);
            bool built = false;
            const std::vector<std::string> lines = attempt(3, 3, type, &built);
            const char* refusal = refusals[type][owner];
            EXPECT_EQ(refusal == nullptr, built);
            if (refusal) {
                EXPECT_EQ(std::vector<std::string> { refusal }, lines);
            } else {
                EXPECT_NE(nullptr, at(3, 3));
            }
        }
    }
}

TEST_F(Building, ATowerThatCutsTheLastRouteIsTakenBack)
{
    ASSERT_TRUE(makeBoard(4, 4));
    ASSERT_NE(nullptr, build(3, 3, Turret::SPAWNER));
    for (const FieldPos& pos : { FieldPos(2, 0), FieldPos(0, 2) })
        level.claimField(pos, Game::Owner::PLAYER);
    Game::setRules(BUILD_COSTS);
    level.resources = 100.0f;
    ASSERT_NE(nullptr, build(2, 0, Turret::SINGLE_TARGET));
    ASSERT_NE(nullptr, build(1, 1, Turret::SINGLE_TARGET));
    const uint32_t playerFields = level.playerFieldCount;
    const int claims = level.getField(FieldPos(0, 1))->claimCount;

    bool built = true;
    const std::vector<std::string> lines = attempt(0, 2, Turret::SINGLE_TARGET, &built);
    EXPECT_FALSE(built);
    EXPECT_EQ(std::vector<std::string> { "WARN: Nie mozna umiescic wiezy w 0,2" }, lines);
    EXPECT_EQ(
        (std::vector<std::string> { "sounds/gui_click.ogg", "sounds/gui_click.ogg", "sounds/gui_error.ogg" }),
        sounds);
    EXPECT_EQ(nullptr, at(0, 2));
    EXPECT_EQ(90.0f, level.resources);
    EXPECT_EQ(3u, level.playerBuildingCount);
    EXPECT_EQ(playerFields, level.playerFieldCount);
    EXPECT_EQ(claims, level.getField(FieldPos(0, 1))->claimCount);
    EXPECT_TRUE(level.computePaths());
}

TEST_F(Building, ABurrowWithoutARouteStays)
{
    ASSERT_TRUE(makeBoard(4, 4));
    for (int x = 0; x < 4; ++x)
        stand(x, 2, Turret::SINGLE_TARGET);
    LogCapture log;
    EXPECT_TRUE(level.buildTurret(FieldPos(3, 3), Turret::SPAWNER));
    EXPECT_TRUE(log.has("WARN: Wstawianie spawnera, brak dojścia do bazy gracza"));
    EXPECT_EQ(std::vector<std::string> { "sounds/gui_error.ogg" }, sounds);
    EXPECT_EQ(1u, level.spawnerCount);
    // The burrow owns its field and its neighbours on the board.
    EXPECT_EQ(3u, level.enemyFieldCount);
}

TEST_F(Building, ABuildingThatCannotBeSetUpIsRefusedCleanly)
{
    for (int type = 0; type < Turret::TYPE_COUNT; ++type) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(makeBoard(4, 4, false));
        level.setOwner(FieldPos(2, 2), type == Turret::SPAWNER ? Game::Owner::NEUTRAL : Game::Owner::PLAYER);
        // Its first sprite cannot be made: the load fails.
        const uint32_t counters[] = { level.playerBuildingCount, level.spawnerCount, level.tulbenFieldCount,
            level.playerFieldCount, level.enemyFieldCount };
        SpriteManager::failAllocations(1);
        bool built = true;
        const std::vector<std::string> lines = attempt(2, 2, type, &built);
        SpriteManager::failAllocations(0);
        EXPECT_FALSE(built);
        EXPECT_NE(
            lines.end(), std::find(lines.begin(), lines.end(), "WARN: Nie udalo sie zainicjowac wiezy"));
        EXPECT_EQ(nullptr, at(2, 2));
        const uint32_t after[] = { level.playerBuildingCount, level.spawnerCount, level.tulbenFieldCount,
            level.playerFieldCount, level.enemyFieldCount };
        EXPECT_TRUE(std::equal(std::begin(counters), std::end(counters), std::begin(after)));
    }
}

TEST_F(Building, ABurrowThatNeverClaimedItsFieldsGivesNoneBack)
{
    ASSERT_TRUE(makeBoard(4, 4, false));
    // Another burrow's zone, claimed once each.
    for (const FieldPos& pos : { FieldPos(2, 3), FieldPos(3, 3), FieldPos(1, 3), FieldPos(2, 2) })
        level.claimField(pos, Game::Owner::ENEMY);
    // The new burrow's own sprites are at hand, its upgrade markers are not:
    // its place fails after it has its level.
    const SpriteInstance sprite("sprite/turret_spawner.xml");
    const SpriteInstance glow("sprite/turret_spawner_overcharge.xml");
    SpriteManager::failAllocations(1);
    bool built = true;
    const std::vector<std::string> lines = attempt(2, 3, Turret::SPAWNER, &built);
    SpriteManager::failAllocations(0);
    EXPECT_FALSE(built);
    EXPECT_NE(
        lines.end(), std::find(lines.begin(), lines.end(), "WARN: Nie udalo sie umiescic wiezy w poziomie"));
    EXPECT_EQ(4u, level.enemyFieldCount);
    for (const FieldPos& pos : { FieldPos(2, 3), FieldPos(3, 3), FieldPos(1, 3), FieldPos(2, 2) })
        EXPECT_EQ(1, level.getField(pos)->claimCount);
    EXPECT_EQ(0u, level.spawnerCount);
}

TEST_F(Building, RemovalCostsRefundsAndTheBase)
{
    ASSERT_TRUE(makeBoard(4, 4));
    ASSERT_NE(nullptr, build(1, 1, Turret::MINE));
    ASSERT_NE(nullptr, build(1, 0, Turret::SINGLE_TARGET));
    Game::setRules(BUILD_COSTS);

    level.resources = 9.99f;
    {
        LogCapture log;
        EXPECT_FALSE(level.removeTurret(FieldPos(1, 1), false));
        EXPECT_TRUE(log.has("WARN: Brak wystarczajacych zasobow"));
    }
    EXPECT_NE(nullptr, at(1, 1));
    level.resources = 10.0f;
    EXPECT_TRUE(level.removeTurret(FieldPos(1, 1), false));
    EXPECT_EQ(0.0f, level.resources);
    EXPECT_TRUE(level.removeTurret(FieldPos(1, 0), false));
    EXPECT_EQ(2.5f, level.resources);
    EXPECT_EQ(1u, level.playerBuildingCount);
    // The tower's plus went with it; the base's zone stays.
    EXPECT_EQ(Game::Owner::NEUTRAL, level.getOwner(FieldPos(2, 0)));
    EXPECT_EQ(Game::Owner::PLAYER, level.getOwner(FieldPos(1, 0)));

    // A forced removal never touches the resources.
    ASSERT_NE(nullptr, build(1, 1, Turret::MINE));
    EXPECT_TRUE(level.removeTurret(FieldPos(1, 1), true));
    EXPECT_EQ(0.5f, level.resources);

    // The base stays, whatever is asked; nothing to remove is no removal.
    LogCapture log;
    EXPECT_FALSE(level.removeTurret(FieldPos(0, 0), true));
    EXPECT_TRUE(log.has("WARN: Nie mozna usunac bazy gracza"));
    EXPECT_NE(nullptr, at(0, 0));
    EXPECT_FALSE(level.removeTurret(FieldPos(3, 3), true));
    EXPECT_FALSE(level.removeTurret(FieldPos(9, 3), true));
}

TEST_F(Building, UpkeepOfBuildingsAndFieldsAndHalfAsMuchAgainWithoutABurrow)
{
    ASSERT_TRUE(makeBoard(6, 6));
    ASSERT_NE(nullptr, build(1, 1, Turret::SINGLE_TARGET));
    ASSERT_NE(nullptr, build(1, 0, Turret::AREA_OF_EFFECT));
    Turret* mine = build(0, 1, Turret::MINE);
    ASSERT_NE(nullptr, mine);
    // The base at level 0 gives back what the fields cost; an armed mine
    // costs nothing.
    EXPECT_FLOAT_EQ(1.5f * (0.01f + 0.05f), level.getUpkeep(false));
    EXPECT_FLOAT_EQ(0.0f, level.getUpkeep(true));
    static_cast<Game::TMine*>(mine)->armed = false;
    EXPECT_FLOAT_EQ(1.5f * (0.06f - 0.1f), level.getUpkeep(false));
    EXPECT_FLOAT_EQ(1.5f * -0.1f, level.getUpkeep(true));
    ASSERT_NE(nullptr, build(5, 5, Turret::SPAWNER));
    EXPECT_FLOAT_EQ(-0.1f, level.getUpkeep(true));
}

TEST_F(Building, ADebtIsPaidWithTheBasesHealth)
{
    // Large enough for the base to stay at level 0.
    ASSERT_TRUE(makeBoard(6, 6));
    ASSERT_NE(nullptr, build(5, 5, Turret::SPAWNER));
    // A tower of level 99 costs exactly 1.0 per second.
    Turret* tower = build(1, 1, Turret::SINGLE_TARGET);
    ASSERT_NE(nullptr, tower);
    tower->upgradeLevel = 99;
    ASSERT_FLOAT_EQ(1.0f, level.getUpkeep(false));
    Turret* base = at(0, 0);

    // Without loss of health the debt is simply dropped.
    Game::setRules(UPKEEP);
    level.resources = 0.001f;
    level.update(0.016f);
    EXPECT_EQ(0.0f, level.resources);
    EXPECT_EQ(1.0f, base->health);

    Game::setRules(UPKEEP | HEALTH_LOSS);
    level.resources = 0.001f;
    level.update(0.016f);
    EXPECT_EQ(0.0f, level.resources);
    EXPECT_NEAR(1.0f - 0.015f, base->health, 1e-6f);

    // With upkeep off only mines count.
    Game::setRules(HEALTH_LOSS);
    level.update(0.016f);
    EXPECT_NEAR(1.0f - 0.015f, base->health, 1e-6f);
}

TEST_F(Building, ANewBurrowAppearsAfterFifteenSecondsFarFromThePlayer)
{
    // Player fields next to every field but (3,3).
    ASSERT_TRUE(makeBoard(4, 4));
    level.claimField(FieldPos(2, 1), Game::Owner::PLAYER);
    level.claimField(FieldPos(1, 2), Game::Owner::PLAYER);
    LogCapture log(0x1f);
    // The steps in which a field was drawn: failed draws leave a debug line.
    std::vector<int> draws;
    size_t seen = 0;
    for (int step = 1; level.spawnerCount == 0 && step < 5000; ++step) {
        level.update(0.016f);
        const std::vector<std::string> lines = log.messages();
        for (; seen < lines.size(); ++seen) {
            if (lines[seen].rfind("DBG: Wylosowano: ", 0) == 0 || lines[seen] == "INFO: Wstawiono spawner")
                draws.push_back(step);
        }
    }
    ASSERT_EQ(1u, level.spawnerCount);
    ASSERT_NE(nullptr, at(3, 3));
    EXPECT_EQ(Turret::SPAWNER, at(3, 3)->getType());
    EXPECT_EQ(0.0f, level.spawnerTimer);
    // The first draw in the step after the timer has reached 15 s, the
    // others every 0.25 s (17 steps).
    ASSERT_GT(draws.size(), 2u);
    EXPECT_GE(draws[0] * 0.016f, 15.016f);
    EXPECT_LT(draws[0] * 0.016f, 15.04f);
    for (size_t i = 1; i < draws.size(); ++i)
        EXPECT_EQ(17, draws[i] - draws[i - 1]);
    // While it stands, the timer rests.
    level.update(0.016f);
    EXPECT_EQ(0.0f, level.spawnerTimer);
}

TEST_F(Building, ThePlayerOwningEveryFieldStopsTheBurrowTimer)
{
    ASSERT_TRUE(makeBoard(2, 2));
    ASSERT_EQ(4u, level.playerFieldCount);
    level.spawnerTimer = 20.0f;
    level.update(0.016f);
    EXPECT_EQ(0.0f, level.spawnerTimer);
    EXPECT_EQ(0u, level.spawnerCount);
}

TEST_F(Building, AfterTheFallUnitsWasteAwayWhileLittleIsLeft)
{
    ASSERT_TRUE(makeBoard(5, 5));
    ASSERT_NE(nullptr, build(4, 4, Turret::SPAWNER));
    ProbeUnit* probe = addProbe(level, 1.0f);
    at(0, 0)->health = 0.0f;
    // The base, two towers and tulben fields (which do not count).
    ASSERT_NE(nullptr, build(1, 1, Turret::SINGLE_TARGET));
    ASSERT_NE(nullptr, build(1, 0, Turret::SINGLE_TARGET));
    ASSERT_NE(nullptr, build(0, 1, Turret::TULBEN_FIELD));
    level.update(0.02f);
    ASSERT_EQ(1u, probe->hits.size());
    EXPECT_EQ(Unit::DAMAGE_SINGLE, probe->hits[0]);
    EXPECT_FLOAT_EQ(0.01f, probe->damages[0]);

    // A fourth building besides the base holds the attrition back.
    ASSERT_NE(nullptr, build(2, 1, Turret::MINE));
    ASSERT_EQ(5u, level.playerBuildingCount);
    level.update(0.02f);
    EXPECT_EQ(1u, probe->hits.size());
}

TEST_F(Building, AHeldDeadUnitStaysUntilItIsLetGo)
{
    ASSERT_TRUE(makeBoard(3, 3));
    ProbeUnit* held = addProbe(level, 0.0f, 1);
    addProbe(level, 0.0f, 0);
    ProbeUnit* alive = addProbe(level, 1.0f, 0);
    level.update(0.016f);
    ASSERT_EQ(2u, level.units.size());
    EXPECT_EQ(held, level.units[0].get());
    EXPECT_EQ(alive, level.units[1].get());
    EXPECT_EQ(1, held->updates);
    held->refCount = 0;
    level.update(0.016f);
    ASSERT_EQ(1u, level.units.size());
    EXPECT_EQ(2, alive->updates);
}

TEST_F(Building, BuildingsBuildAndRemoveDuringTheStep)
{
    ASSERT_TRUE(makeBoard(4, 4));
    ASSERT_NE(nullptr, build(3, 0, Turret::SPAWNER));
    auto builder = std::make_unique<BuilderTurret>();
    builder->place(&level, FieldPos(2, 2));
    BuilderTurret* raw = builder.get();
    level.getField(FieldPos(2, 2))->building = builder.release();
    raw->removals.push_back(FieldPos(3, 0));
    raw->builds.push_back(FieldPos(3, 1));
    raw->builds.push_back(FieldPos(3, 3));

    level.update(0.016f);
    EXPECT_EQ(nullptr, at(3, 0));
    ASSERT_NE(nullptr, at(3, 1));
    ASSERT_NE(nullptr, at(3, 3));
    EXPECT_EQ(2u, level.spawnerCount);
    EXPECT_EQ(1, raw->updates);
    // The burrow built behind the builder has had its first step (its
    // sprite moved on); the one on a field already passed has not.
    EXPECT_EQ(0.0f, at(3, 1)->sprite.time);
    EXPECT_EQ(0.016f, at(3, 3)->sprite.time);
}

TEST_F(Building, ALevelWithoutABaseStillSteps)
{
    ASSERT_TRUE(makeBoard(4, 4, false));
    Game::setRules(0xff);
    addProbe(level, 1.0f);
    level.addCollectible(Vec4(10, 10, 0, 0), 1);
    run(1000);
    EXPECT_EQ(1u, level.spawnerCount);
    EXPECT_EQ(0.0f, level.resources);
}

namespace {

// A late-game board: the player owns the left part, full of towers, mines
// and tulben fields with gaps to walk through; burrows stand on the right.
void fillBoard(Game::Level& level, int size)
{
    const int playerColumns = size - 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < playerColumns; ++x)
            level.claimField(FieldPos(x, y), Game::Owner::PLAYER);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < playerColumns; ++x) {
            if (x + y < 2)
                continue;
            int type = Turret::TULBEN_FIELD;
            if (x % 4 == 1 && y % 4 != 3)
                type = (x + y) % 3 == 0 ? Turret::AREA_OF_EFFECT : Turret::SINGLE_TARGET;
            else if ((x * y) % 5 == 1)
                type = Turret::MINE;
            level.buildTurret(FieldPos(x, y), type);
        }
        if (y % 3 == 0)
            level.buildTurret(FieldPos(size - 2, y), Turret::SPAWNER);
    }
}

} // namespace

TEST_F(Building, ALevelClearedInTheMiddleOfPlay)
{
    ASSERT_TRUE(makeBoard(12, 12));
    fillBoard(level, 12);
    ASSERT_GT(level.playerBuildingCount, 60u);
    // Enemies aimed at by towers and by homing shots, area shots, souls
    // claimed by acolytes, bursts.
    for (int i = 0; i < 10; ++i)
        spawn(i % 2 ? Unit::INFANTRY : Unit::ARMORED, 10, i);
    const int towerRows[] = { 1, 2, 4, 5, 6, 8 };
    for (int i = 0; i < 6; ++i) {
        Turret* tower = at(1, towerRows[i]);
        ASSERT_NE(nullptr, tower);
        tower->setTarget(level.units[i].get());
        auto* shot = new Game::PSingleTarget(level.units[i + 2].get(), 1.0f, 10.0f);
        ASSERT_TRUE(shot->load());
        level.addProjectile(shot);
        level.addProjectile(new Game::PAreaOfEffect(Vec4(300, 300, 0, 0), 32.0f, 0.75f, 10.0f));
        ASSERT_TRUE(level.addCollectible(Vec4(50.0f * i, 100, 0, 0), 1.0f));
    }
    level.highlightField(FieldPos(3, 3));
    Game::setRules(0xff);
    run(100);
    ASSERT_FALSE(level.units.empty());
    ASSERT_FALSE(level.particleEmitters.empty());
    // A dead unit still held by a tower and a shot.
    level.units[2]->health = 0.0f;
    run(1);

    level.clear();
    EXPECT_TRUE(level.units.empty());
    EXPECT_TRUE(level.projectiles.empty());
    EXPECT_TRUE(level.souls.empty());
    EXPECT_TRUE(level.particleEmitters.empty());
    EXPECT_TRUE(level.fields.empty());
    EXPECT_TRUE(level.paths.empty());
}

TEST_F(Building, AStepOnABusyBoardAllocatesNothing)
{
    ASSERT_TRUE(makeBoard(12, 12));
    fillBoard(level, 12);
    ASSERT_GT(level.playerBuildingCount, 60u);
    for (int i = 0; i < 12; ++i)
        spawn(Unit::INFANTRY, 9, i);
    ASSERT_TRUE(level.addCollectible(Vec4(100, 100, 0, 0), 1.0f));
    level.claimCollectible();
    level.addParticleBurst(
        Game::ParticleEmitter::FOUNTAIN, Vec4(), 100.0f, "sprite/particle_red.xml", 50, 8, 32, 96, 1);
    Game::setRules(Game::Rule::UPKEEP | Game::Rule::ENEMY_AVOIDS_TOWERS);
    run(10);

    AllocationCounter counter;
    run(100);
    EXPECT_EQ(0, counter.stop());

    // Nor does a path computation on a board that has its size.
    AllocationCounter paths;
    level.computePaths();
    EXPECT_EQ(0, paths.stop());
}
