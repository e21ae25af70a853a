// The board: fields and coordinates, ownership and claim counting, the unit
// queries, souls, the hand-over of units, and clearing.
#include "game/level.h"

#include "game/collectible.h"
#include "game/particleemitter.h"
#include "game/psingletarget.h"
#include "game/rules.h"
#include "game/turret.h"
#include "game/unit.h"
#include "game/uplayeracolyte.h"
#include "support/fakeunit.h"
#include "support/logcapture.h"
#include "support/worldfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using Game::FieldPos;
using Game::Level;
using Game::Turret;
using Game::Unit;
using Game::Owner::ENEMY;
using Game::Owner::NEUTRAL;
using Game::Owner::PLAYER;

namespace {

// Adds nothing to WorldTest; the tests use its level and its helpers makeBoard, stand, spawn,
// build and sounds.
class Board : public WorldTest { };

// Strict less-than, so a candidate of equal health never displaces the unit already held; the tie
// test below relies on the first of equal health winning.
bool lowerHealth(const Unit* candidate, const Unit* best) { return candidate->health < best->health; }

// Every answer of the unit queries about the fields in and round a 4 x 4
// board and about ranges round awkward points.
struct Answers {
    // Per place, five numbers in a fixed order (on field, living on field, count, enemies,
    // players), then one unitsInRange result per point and range.
    std::vector<int> onField;
    // Each found list is followed by a null, so the boundaries between lists show: [a] then []
    // would otherwise flatten the same as [] then [a].
    std::vector<Unit*> lists;
    // One findTarget result per point and range: 11 points times 10 ranges gives 110 entries.
    std::vector<Unit*> targets;

    // Asks the same questions in the same order every time, so two Answers taken at different
    // moments can be compared element by element.
    static Answers of(const Level& level)
    {
        Answers a;
        // One buffer for every query; unitsOnField replaces its contents rather than appending, as
        // UnitsOnAFieldAndInRange shows.
        std::vector<Unit*> found;
        // A position built with four arguments comes first, then the 36 places of the square from
        // -1 to 4, which covers the 4 x 4 board and a ring of fields off it.
        std::vector<FieldPos> places = { FieldPos(1, 1, 1, 0) };
        for (int y = -1; y <= 4; ++y)
            for (int x = -1; x <= 4; ++x)
                places.push_back(FieldPos(x, y));
        for (const FieldPos& pos : places) {
            // Preset to -1 so that an out-parameter the query leaves unwritten shows as -1 rather
            // than an earlier value.
            int enemies = -1;
            int players = -1;
            a.onField.push_back(level.isUnitOnField(pos));
            a.onField.push_back(level.isLivingUnitOnField(pos));
            a.onField.push_back(level.countUnitsOnField(pos, enemies, players));
            a.onField.push_back(enemies);
            a.onField.push_back(players);
            level.unitsOnField(pos, found);
            a.lists.insert(a.lists.end(), found.begin(), found.end());
            // The null separator (see lists).
            a.lists.push_back(nullptr);
        }
        // Points off the board, above the ground, far away and with a coordinate that is not a
        // number test how the queries treat awkward input.
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        const Vec4 points[] = { Vec4(96, 96, 0, 0), Vec4(0, 0, 0, 0), Vec4(128, 64, 0, 0),
            Vec4(-10, -10, 0, 0), Vec4(250, 250, 0, 0), Vec4(96, 96, 50, 0), Vec4(1e30f, 0, 0, 0),
            Vec4(nan, 0, 0, 0), Vec4(96, 96, nan, 0), Vec4(96, 96, 0, nan), Vec4(96, 96, inf, 0) };
        for (const Vec4& point : points) {
            // 31.9 and 32 sit either side of half a field's width of 64, and 90.5 is close to its
            // diagonal of about 90.51; negative, zero, infinite and NaN ranges are also asked
            // about.
            for (float range : { -1.0f, 0.0f, 31.9f, 32.0f, 64.0f, 90.5f, 200.0f, 1e30f, inf, nan }) {
                a.onField.push_back(level.unitsInRange(point, range, found));
                a.lists.insert(a.lists.end(), found.begin(), found.end());
                a.lists.push_back(nullptr);
                a.targets.push_back(level.findTarget(point, range, lowerHealth));
            }
        }
        return a;
    }
};

// A building that, in its update, spawns an enemy and asks every question
// of Answers; then puts a unit into the list behind the level's back and
// asks again.
class Questioner : public Turret {
public:
    Questioner()
        : Turret(0)
    {
    }
    bool load() override { return true; }
    // Keeps the level, because update needs it and nothing else hands it over.
    bool place(Level* where, const FieldPos& pos) override
    {
        level = where;
        position = pos;
        return true;
    }
    bool claimFields() override { return true; }
    bool releaseFields() override { return true; }
    // The spawned enemy is already in the list when the first answers are taken; the fake unit at
    // (160, 160) stands on field (2, 2), since 160 / 64 = 2.5 rounds down to 2.
    void update(float) override
    {
        level->spawnUnit(Unit::INFANTRY, FieldPos(2, 2), nullptr, 1.0f, 1.0f);
        answers = Answers::of(*level);
        addFakeUnit(*level, Vec4(160, 160, 0, 0), 0.25f);
        answersWithStranger = Answers::of(*level);
    }
    int getType() override { return SPAWNER; }
    bool isWalkable() override { return true; }

    // Both stay empty until update has run once.
    Answers answers;
    Answers answersWithStranger;
};

} // namespace

// A default-constructed level has no size, no fields, no tiles and all counters at zero.
TEST_F(Board, ANewLevelIsEmpty)
{
    const Level fresh;
    EXPECT_EQ(0, fresh.getWidth());
    EXPECT_EQ(0, fresh.getHeight());
    EXPECT_EQ(nullptr, fresh.getField(FieldPos(0, 0)));
    EXPECT_FALSE(fresh.tileNeutral);
    EXPECT_EQ(0u, fresh.playerFieldCount + fresh.enemyFieldCount + fresh.playerBuildingCount);
    EXPECT_EQ(0u, fresh.spawnerCount + fresh.tulbenFieldCount);
    EXPECT_EQ(0.0f, fresh.resources);
    EXPECT_EQ(0.0f, fresh.spawnerTimer);
}

TEST_F(Board, FieldsExistOnlyOnTheBoard)
{
    // Off the board, a position one past the width or height, or at -1, is as absent as any other.
    ASSERT_TRUE(makeBoard(3, 2, false));
    EXPECT_EQ(3, level.getWidth());
    EXPECT_EQ(2, level.getHeight());
    EXPECT_EQ(64, level.getFieldWidth());
    // The diagonal of a 64-wide square field: 64 x sqrt(2) = 90.50967.
    EXPECT_FLOAT_EQ(90.50967f, level.getFieldDiagonal());
    struct Case {
        FieldPos pos;
        bool exists;
    };
    const Case cases[] = {
        { FieldPos(0, 0), true },
        { FieldPos(2, 1), true },
        { FieldPos(3, 0), false },
        { FieldPos(0, 2), false },
        { FieldPos(-1, 0), false },
        { FieldPos(0, -1), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.pos.x << "," << c.pos.y);
        EXPECT_EQ(c.exists, level.getField(c.pos) != nullptr);
        // highlightField and setOwner report false exactly where getField finds no field.
        EXPECT_EQ(c.exists, level.highlightField(c.pos));
        EXPECT_EQ(c.exists, level.setOwner(c.pos, PLAYER));
    }
    // The only field of a 1x1 board.
    ASSERT_TRUE(level.create(1, 1));
    EXPECT_NE(nullptr, level.getField(FieldPos(0, 0)));
    EXPECT_EQ(nullptr, level.getField(FieldPos(1, 0)));
}

TEST_F(Board, CoordinatesRoundDownAndRaysMeetTheGround)
{
    ASSERT_TRUE(makeBoard(4, 4, false));
    // Centre of (1, 2): (1 * 64 + 32, 2 * 64 + 32) = (96, 160).
    EXPECT_EQ(Vec4(96, 160, 0, 0), level.fieldCentre(FieldPos(1, 2)));
    // 127.9 / 64 = 1.998 rounds down to 1, 128 / 64 = 2 gives row 2, and the height of 5 plays no
    // part.
    EXPECT_EQ(FieldPos(1, 2), level.fieldAt(Vec4(127.9f, 128.0f, 5, 0)));
    // Just left of the board is column -1, which no field has.
    const FieldPos left = level.fieldAt(Vec4(-0.01f, 10, 0, 0));
    // Rounded down, not towards zero: -0.01 / 64 falls to -1, whereas truncation would give 0.
    EXPECT_EQ(FieldPos(-1, 0), left);
    EXPECT_EQ(nullptr, level.getField(left));

    struct Ray {
        Vec4 origin, direction;
        bool hits;
        FieldPos pos;
    };
    // Straight down from (100, 200) lands on (1, 3); a level ray at height 50 never meets the
    // ground; the fourth meets it at x = -90, off the board; the fifth starts on the ground at y =
    // 500, row 7, beyond the four rows.
    const Ray rays[] = {
        { Vec4(100, 200, 50, 0), Vec4(0, 0, 1, 0), true, FieldPos(1, 3) },
        // From 100 up, 100 along the ray's x back: (50, 10) on the ground.
        { Vec4(150, 10, 100, 0), Vec4(1, 0, 1, 0), true, FieldPos(0, 0) },
        { Vec4(100, 100, 50, 0), Vec4(1, 0, 0, 0), false, FieldPos() },
        { Vec4(10, 10, 100, 0), Vec4(1, 0, 1, 0), false, FieldPos() },
        { Vec4(10, 500, 0, 0), Vec4(0, 0, 1, 0), false, FieldPos() },
    };
    for (const Ray& ray : rays) {
        // Preset to (9, 9) so a miss can be seen to leave out untouched.
        FieldPos out(9, 9);
        Game::Field* field = level.pickField(ray.origin, ray.direction, out);
        EXPECT_EQ(ray.hits, field != nullptr);
        EXPECT_EQ(ray.hits ? ray.pos : FieldPos(9, 9), out);
        // The overload without out finds the same field, or none.
        EXPECT_EQ(field, level.pickField(ray.origin, ray.direction));
    }
}

TEST_F(Board, ClaimsCountAndTheLastReleaseMakesAFieldNeutral)
{
    ASSERT_TRUE(makeBoard(3, 3, false));
    const FieldPos pos(1, 1);
    EXPECT_TRUE(level.claimField(pos, PLAYER));
    EXPECT_TRUE(level.claimField(pos, PLAYER));
    // Two claims by one side on one field count it once in playerFieldCount.
    EXPECT_EQ(2, level.getField(pos)->claimCount);
    EXPECT_EQ(1u, level.playerFieldCount);

    // The other side can neither claim nor release it, nor take it over.
    EXPECT_FALSE(level.claimField(pos, ENEMY));
    EXPECT_FALSE(level.releaseField(pos, ENEMY));
    EXPECT_FALSE(level.setOwner(pos, ENEMY));
    EXPECT_EQ(2, level.getField(pos)->claimCount);
    EXPECT_EQ(PLAYER, level.getOwner(pos));

    EXPECT_TRUE(level.releaseField(pos, PLAYER));
    // One claim is still held, so the field stays the player's.
    EXPECT_EQ(PLAYER, level.getOwner(pos));
    EXPECT_TRUE(level.releaseField(pos, PLAYER));
    EXPECT_EQ(NEUTRAL, level.getOwner(pos));
    EXPECT_EQ(0u, level.playerFieldCount);
    // Releasing a field that is already neutral fails.
    EXPECT_FALSE(level.releaseField(pos, PLAYER));

    EXPECT_TRUE(level.claimField(pos, ENEMY));
    EXPECT_EQ(1u, level.enemyFieldCount);
    EXPECT_FALSE(level.releaseField(pos, PLAYER));
    // A position off the board reports owner 0.
    EXPECT_EQ(0, level.getOwner(FieldPos(7, 7)));
}

TEST_F(Board, SoulsAreClaimedOldestFirst)
{
    ASSERT_TRUE(makeBoard(2, 2, false));
    // Each soul's x is its value, 1, 2 and 3, so their order in souls can be told apart.
    for (float value : { 1.0f, 2.0f, 3.0f })
        ASSERT_TRUE(level.addCollectible(Vec4(value, 0, 0, 0), value));
    ASSERT_EQ(3, level.unclaimedSouls);
    const Game::Collectible& first = *level.souls[0];
    EXPECT_FALSE(first.claimed);
    EXPECT_TRUE(first.alive);
    EXPECT_FALSE(first.rising);
    EXPECT_EQ(10.0f, first.timer);
    // claimCollectible hands out souls in list order, and unclaimedSouls counts down 2, 1, 0.
    for (int i = 0; i < 3; ++i) {
        Game::Collectible* soul = level.claimCollectible();
        ASSERT_EQ(level.souls[i].get(), soul);
        EXPECT_TRUE(soul->claimed);
        EXPECT_EQ(2 - i, level.unclaimedSouls);
    }
    // With every soul claimed, nothing is handed out.
    EXPECT_EQ(nullptr, level.claimCollectible());
}

TEST_F(Board, UnitsSpawnOnlyWhereTheyCanWalk)
{
    ASSERT_TRUE(makeBoard(4, 4));
    stand(1, 0, Turret::SINGLE_TARGET);
    stand(2, 0, Turret::TULBEN_FIELD);
    stand(3, 0, Turret::MINE);
    stand(3, 3, Turret::SPAWNER);
    {
        LogCapture log;
        // A tower's field cannot be walked on, so the spawn is refused with a warning.
        EXPECT_FALSE(level.spawnUnit(Unit::INFANTRY, FieldPos(1, 0), nullptr, 1, 1));
        EXPECT_TRUE(log.has("WARN: Pole 1,0 jest juz zajete i nie mozna po nim chodzic"));
        // A kind the level cannot create fails with the creation error logged.
        EXPECT_FALSE(level.spawnUnit(3, FieldPos(1, 1), nullptr, 1, 1));
        EXPECT_TRUE(log.has("ERR: Nie udalo sie utworzyc jednostki"));
        // (4, 0) lies just off the 4-wide board.
        EXPECT_FALSE(level.spawnUnit(Unit::INFANTRY, FieldPos(4, 0), nullptr, 1, 1));
    }
    // None of the failed spawns leaves a unit behind.
    EXPECT_TRUE(level.units.empty());
    // Unlike the tower, the fields of the tulben field, the mine and the burrow all accept a
    // spawn.
    for (const FieldPos& pos : { FieldPos(0, 0), FieldPos(2, 0), FieldPos(3, 0), FieldPos(3, 3) })
        EXPECT_TRUE(level.spawnUnit(Unit::ARMORED, pos, nullptr, 2.5f, 40));
    ASSERT_EQ(4u, level.units.size());
    const Unit& unit = *level.units[3];
    EXPECT_EQ(Unit::ARMORED, const_cast<Unit&>(unit).getKind());
    EXPECT_EQ(2.5f, unit.health);
    EXPECT_EQ(2.5f, unit.maxHealth);
    EXPECT_EQ(40.0f, unit.speed);
    // No shot holds the new unit yet.
    EXPECT_EQ(0, unit.refCount);
    EXPECT_EQ(level.fieldCentre(FieldPos(3, 3)), unit.position);
    EXPECT_EQ(unit.position, unit.waypoint);
    EXPECT_EQ(&unit, level.units[3].get());
}

TEST_F(Board, AnAcolyteTakesTheOldestSoulOrNone)
{
    ASSERT_TRUE(makeBoard(3, 3));
    Game::Unit* alone = spawn(Unit::ACOLYTE, 0, 0);
    ASSERT_NE(nullptr, alone);
    EXPECT_EQ(nullptr, static_cast<Game::UPlayerAcolyte*>(alone)->soul);
    // With no soul to fetch, the acolyte's waypoint is where it stands.
    EXPECT_EQ(alone->position, alone->waypoint);

    ASSERT_TRUE(level.addCollectible(Vec4(100, 20, 0, 0), 1));
    ASSERT_TRUE(level.addCollectible(Vec4(30, 150, 0, 0), 1));
    Game::Unit* sent = spawn(Unit::ACOLYTE, 0, 0);
    ASSERT_NE(nullptr, sent);
    // The oldest soul, at (100, 20), becomes its soul and its waypoint, and one soul is left
    // unclaimed.
    EXPECT_EQ(level.souls[0].get(), static_cast<Game::UPlayerAcolyte*>(sent)->soul);
    EXPECT_EQ(Vec4(100, 20, 0, 0), sent->waypoint);
    EXPECT_EQ(1, level.unclaimedSouls);
}

TEST_F(Board, UnitsOnAFieldAndInRange)
{
    ASSERT_TRUE(makeBoard(4, 4));
    Unit* enemy = spawn(Unit::INFANTRY, 1, 1);
    Unit* acolyte = spawn(Unit::ACOLYTE, 1, 1);
    Unit* far = spawn(Unit::ARMORED, 3, 3);
    ASSERT_TRUE(enemy && acolyte && far);

    EXPECT_TRUE(level.isUnitOnField(FieldPos(1, 1)));
    EXPECT_FALSE(level.isUnitOnField(FieldPos(2, 1)));
    int enemies = -1, players = -1;
    EXPECT_EQ(2, level.countUnitsOnField(FieldPos(1, 1), enemies, players));
    EXPECT_EQ(1, enemies);
    EXPECT_EQ(1, players);
    // The overload without out-parameters still returns the total.
    EXPECT_EQ(1, level.countUnitsOnField(FieldPos(3, 3)));
    // Preloaded with far to show that the call replaces the contents rather than appending.
    std::vector<Unit*> found { far };
    level.unitsOnField(FieldPos(1, 1), found);
    EXPECT_EQ((std::vector<Unit*> { enemy, acolyte }), found);

    // A unit just over the edge of the field stands on its neighbour.
    enemy->position = Vec4(128.0f, 96, 0, 0);
    level.countUnitsOnField(FieldPos(1, 1), enemies, players);
    EXPECT_EQ(0, enemies);
    // 128 / 64 = 2, so the unit now counts on (2, 1).
    EXPECT_TRUE(level.isUnitOnField(FieldPos(2, 1)));

    // In range: living enemies only, acolytes never.
    const Vec4 centre = level.fieldCentre(FieldPos(1, 1));
    // Within 32 of (96, 96) lie the enemy and the acolyte; only the enemy is returned, and far at
    // (224, 224) is out of reach.
    EXPECT_TRUE(level.unitsInRange(centre, 32.0f, found));
    EXPECT_EQ((std::vector<Unit*> { enemy }), found);
    enemy->health = 0;
    // At 1000 every unit is within reach, yet the dead enemy and the acolyte are left out.
    EXPECT_TRUE(level.unitsInRange(centre, 1000.0f, found));
    EXPECT_EQ((std::vector<Unit*> { far }), found);
}

TEST_F(Board, QueriesInTheStepAnswerAsTheWholeListDoes)
{
    ASSERT_TRUE(makeBoard(4, 4));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // On fields, on their edges, off the board, dead, acolytes, ties.
    addFakeUnit(level, Vec4(96, 96, 0, 0), 2.0f);
    addFakeUnit(level, Vec4(96, 96, 0, 0), 1.0f, Unit::ACOLYTE);
    // Dead, and held by a shot: it stays through the step.
    addFakeUnit(level, Vec4(100, 90, 0, 0), 0.0f)->refCount = 1;
    addFakeUnit(level, Vec4(128, 96, 0, 0), 1.0f);
    addFakeUnit(level, Vec4(127.99f, 64, 0, 0), 1.0f, Unit::ARMORED);
    // -0.5 falls in column -1, off the board.
    addFakeUnit(level, Vec4(-0.5f, 10, 0, 0), 1.0f);
    addFakeUnit(level, Vec4(5000, 5000, 0, 0), 0.5f);
    addFakeUnit(level, Vec4(100, 100, nan, 0), 3.0f);
    // 255.999 still lies in the last field, (3, 3), while 256 on the next line is column 4, off
    // the board.
    addFakeUnit(level, Vec4(255.999f, 255.999f, 0, 0), 1.0f);
    addFakeUnit(level, Vec4(256, 10, 0, 0), 1.0f);
    addFakeUnit(level, Vec4(96, 100, 0, 0), 2.0f);
    // The weakest enemy but the stranger, far from most points asked about:
    // a target round a point with a coordinate that is not a number is it.
    addFakeUnit(level, Vec4(224, 32, 0, 0), 0.375f);
    auto questioner = std::make_unique<Questioner>();
    questioner->place(&level, FieldPos(3, 3));
    Questioner* asked = questioner.get();
    // The field takes ownership of the building; it is set directly rather than through a build.
    level.getField(FieldPos(3, 3))->building = questioner.release();

    // A single step runs the questioner's update, which asks its questions in the middle of the
    // step.
    level.update(0.016f);
    // Twelve fakes, the enemy spawned in the step and the stranger make 14.
    ASSERT_EQ(14u, level.units.size());
    // Asked afterwards of the whole list, the answers must equal those given during the step.
    const Answers after = Answers::of(level);
    EXPECT_EQ(after.onField, asked->answersWithStranger.onField);
    EXPECT_EQ(after.lists, asked->answersWithStranger.lists);
    EXPECT_EQ(after.targets, asked->answersWithStranger.targets);
    // Without the stranger.
    level.units.pop_back();
    const Answers before = Answers::of(level);
    EXPECT_EQ(before.onField, asked->answers.onField);
    EXPECT_EQ(before.lists, asked->answers.lists);
    EXPECT_EQ(before.targets, asked->answers.targets);
}

TEST_F(Board, TheWeakestEnemyInRangeIsTheTargetTheFirstOnTies)
{
    ASSERT_TRUE(makeBoard(4, 4));
    Unit* acolyte = spawn(Unit::ACOLYTE, 1, 1, 0.1f);
    Unit* strong = spawn(Unit::ARMORED, 1, 1, 3);
    Unit* first = spawn(Unit::INFANTRY, 1, 2, 2);
    Unit* second = spawn(Unit::INFANTRY, 2, 1, 2);
    Unit* farAway = spawn(Unit::INFANTRY, 3, 3, 1);
    ASSERT_TRUE(acolyte && strong && first && second && farAway);
    const Vec4 centre = level.fieldCentre(FieldPos(1, 1));
    // first at (96, 160) and second at (160, 96) both lie exactly 64 away and are counted; they
    // tie at health 2 and the earlier wins; the acolyte is never a target.
    EXPECT_EQ(first, level.findTarget(centre, 64.0f, lowerHealth));
    first->health = 0;
    EXPECT_EQ(second, level.findTarget(centre, 64.0f, lowerHealth));
    // Within 1000, farAway's health of 1 is the lowest.
    EXPECT_EQ(farAway, level.findTarget(centre, 1000.0f, lowerHealth));
    // Within 10, only units on the centre's own field count, and the acolyte is excluded.
    EXPECT_EQ(strong, level.findTarget(centre, 10.0f, lowerHealth));
    EXPECT_EQ(nullptr, level.findTarget(Vec4(500, 500, 0, 0), 10.0f, lowerHealth));
}

TEST_F(Board, EachFieldShowsTheTileOfItsOwner)
{
    ASSERT_TRUE(makeBoard(3, 2, false));
    level.setOwner(FieldPos(0, 0), ENEMY);
    level.setOwner(FieldPos(1, 0), PLAYER);
    level.setOwner(FieldPos(2, 0), PLAYER);
    stand(2, 0, Turret::TULBEN_FIELD);
    level.setOwner(FieldPos(0, 1), PLAYER);
    // A tower does not hide the player's tile.
    stand(0, 1, Turret::SINGLE_TARGET);
    stand(1, 1, Turret::TULBEN_FIELD);
    const auto tile = [this](int x, int y) { return level.tileFor(*level.getField(FieldPos(x, y))).get(); };
    EXPECT_EQ(level.tileEnemy.get(), tile(0, 0));
    EXPECT_EQ(level.tilePlayer.get(), tile(1, 0));
    // A player field holding a tulben field shows the neutral ground.
    EXPECT_EQ(level.tileNeutral.get(), tile(2, 0));
    EXPECT_EQ(level.tilePlayer.get(), tile(0, 1));
    // A tulben field on a neutral field shows the neutral tile as well.
    EXPECT_EQ(level.tileNeutral.get(), tile(1, 1));
    EXPECT_EQ(level.tileNeutral.get(), tile(2, 1));
}

TEST_F(Board, ResizingKeepsTheFieldsThatStayAndTheirCounts)
{
    ASSERT_TRUE(makeBoard(3, 3, false));
    level.claimField(FieldPos(1, 1), PLAYER);
    level.claimField(FieldPos(2, 2), PLAYER);
    level.claimField(FieldPos(2, 0), ENEMY);
    ASSERT_TRUE(level.addColumn());
    ASSERT_TRUE(level.addRow());
    EXPECT_EQ(4, level.getWidth());
    EXPECT_EQ(4, level.getHeight());
    EXPECT_EQ(PLAYER, level.getOwner(FieldPos(1, 1)));
    EXPECT_EQ(NEUTRAL, level.getOwner(FieldPos(3, 3)));
    // Path rows follow the height after growing.
    EXPECT_EQ(4u, level.paths.size());

    // A shrink lets the cut fields go as if they had turned neutral first.
    ASSERT_TRUE(level.resize(2, 2));
    EXPECT_EQ(1u, level.playerFieldCount);
    EXPECT_EQ(0u, level.enemyFieldCount);
    EXPECT_EQ(nullptr, level.getField(FieldPos(2, 0)));
}

TEST_F(Board, AShrinkTakesTheBuildingsOnTheCutFieldsAwayFreeAndLeavesNoClaimOnThem)
{
    ASSERT_TRUE(makeBoard(4, 4));
    Game::setRules(Game::Rule::BUILD_COSTS);
    level.resources = 50.0f;
    Turret* tower = build(1, 1, Turret::SINGLE_TARGET);
    ASSERT_NE(nullptr, tower);
    ASSERT_NE(nullptr, build(3, 3, Turret::TULBEN_FIELD));
    ASSERT_NE(nullptr, build(3, 0, Turret::SPAWNER));
    // The balance once everything is built; the shrink must neither charge nor refund.
    const float resources = level.resources;
    // Cleared so that any sound the shrink makes would show.
    sounds.clear();
    // Counts owners by scanning the fields, to check the stored counters against the board.
    const auto ownedBy = [this](int owner) {
        uint32_t count = 0;
        for (auto& row : level.fields) {
            for (auto& field : row)
                count += field->owner == owner ? 1 : 0;
        }
        return count;
    };

    LogCapture log;
    // The tulben field and the burrow go, the tower loses the cut fields of
    // its zone.
    ASSERT_TRUE(level.resize(2, 2));
    EXPECT_TRUE(log.problems().empty());
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(resources, level.resources);
    EXPECT_EQ(2u, level.playerBuildingCount);
    EXPECT_EQ(0u, level.tulbenFieldCount);
    EXPECT_EQ(0u, level.spawnerCount);
    EXPECT_EQ(ownedBy(PLAYER), level.playerFieldCount);
    EXPECT_EQ(ownedBy(ENEMY), level.enemyFieldCount);
    EXPECT_FALSE(tower->claimedFields.empty());
    // Every field the tower still claims must be one the board kept, not one that was cut away.
    for (Game::Field* field : tower->claimedFields) {
        bool onBoard = false;
        for (auto& row : level.fields) {
            for (auto& kept : row)
                onBoard = onBoard || kept.get() == field;
        }
        EXPECT_TRUE(onBoard);
    }
}

TEST_F(Board, ClearingInFlightDeletesProjectilesBeforeTheirTargets)
{
    ASSERT_TRUE(makeBoard(3, 3));
    Unit* unit = spawn(Unit::INFANTRY, 2, 2);
    ASSERT_NE(nullptr, unit);
    auto* shot = new Game::PSingleTarget(unit, 1.0f, 100.0f);
    // The shot holds a reference to its target.
    EXPECT_EQ(1, unit->refCount);
    level.addProjectile(shot);
    level.addParticleBurst(
        Game::ParticleEmitter::RING, Vec4(), 1.0f, "sprite/particle_red.xml", 10, 1, 1, 2, 1);
    ASSERT_TRUE(level.addCollectible(Vec4(), 1));

    // Besides emptying every list, clearing resets the width and drops the tiles.
    level.clear();
    EXPECT_TRUE(level.projectiles.empty());
    EXPECT_TRUE(level.units.empty());
    EXPECT_TRUE(level.souls.empty());
    EXPECT_TRUE(level.particleEmitters.empty());
    EXPECT_EQ(0, level.getWidth());
    EXPECT_FALSE(level.tileNeutral);
}
