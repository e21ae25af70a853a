// The light enemy's choice of its next field: pausing inside tulben fields
// that bear tulbens, turning towards them with the preference rule (its own
// shuffle), and wandering diagonally once the base has fallen.
#include "game/uenemyinfantry.h"

#include "game/random.h"
#include "game/rules.h"
#include "game/ttulbenfield.h"
#include "game/turret.h"
#include "support/worldfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

using Game::FieldPos;
using Game::Random;
using Game::Turret;
using Game::UEnemyInfantry;
using Game::Unit;

namespace {

// One simulated update of 0.016 seconds; 32 of them make 0.512 seconds, just past the 0.5-second
// pause the infantry sets on tulbens.
constexpr float STEP = 0.016f;

class Infantry : public WorldTest {
protected:
    UEnemyInfantry* spawnAt(int x, int y)
    {
        // spawn can return null, so the speed is set only on a real unit; each test asserts
        // non-null before using the result.
        Unit* unit = spawn(Unit::INFANTRY, x, y);
        if (unit)
            unit->speed = 64.0f;
        // The cast relies on a Unit::INFANTRY spawn being a UEnemyInfantry; a null unit casts to
        // null.
        return static_cast<UEnemyInfantry*>(unit);
    }
    // A tulben field built on the board, at that growth stage.
    Turret* tulbens(int x, int y, int stage)
    {
        // build can return null as well; the growth stage goes into upgradeLevel, where the tests
        // use 0 for a field eaten bare and 1 to 4 for one bearing tulbens.
        Turret* field = build(x, y, Turret::TULBEN_FIELD);
        if (field)
            field->upgradeLevel = stage;
        return field;
    }
    // Maps the waypoint's world position back to the board field it lies in, so tests compare
    // fields rather than exact points.
    FieldPos waypointField(const Unit& unit) const { return level.fieldAt(unit.waypoint); }
    static bool standing(const Unit& unit)
    {
        // Standing means the sprite is playing animation 0; the comparison is between animation
        // pointers.
        return unit.sprite.animation == unit.sprite.sprite->getAnimation(0u);
    }
};

// Only x is read: x 0 becomes 'A', 1 'B', and so on, so the order (1,0), (3,0), (0,0), (2,0) reads
// "BDAC".
std::string letters(const FieldPos (&fields)[4])
{
    std::string out;
    for (const FieldPos& pos : fields)
        out += static_cast<char>('A' + pos.x);
    return out;
}

} // namespace

TEST(InfantryShuffle, FollowsTheMinimalStandardGeneratorFromItsSeed)
{
    // 16807, 282475249 and 1622650073 pick places 2 of 4, 0 of 3, 0 of 2.
    for (uint32_t seed : { 1u, 0u, 2147483647u }) {
        SCOPED_TRACE(seed);
        // Each seed re-seeds the shuffle's own generator and builds a fresh array, so every round
        // starts from the same order.
        UEnemyInfantry::seedShuffle(seed);
        FieldPos fields[4] = { FieldPos(0, 0), FieldPos(1, 0), FieldPos(2, 0), FieldPos(3, 0) };
        UEnemyInfantry::shuffle(fields);
        // All three seeds must give the same order, so one expected string covers them.
        EXPECT_EQ("BDAC", letters(fields));
    }
}

TEST(InfantryShuffle, EveryOrderComesUpAlikeOften)
{
    UEnemyInfantry::seedShuffle(20240229);
    std::map<std::string, int> counts;
    // Four fields have 4! = 24 orders, so 24000 rounds give 1000 per order when the shuffle is
    // even.
    const int rounds = 24000;
    for (int i = 0; i < rounds; ++i) {
        FieldPos fields[4] = { FieldPos(0, 0), FieldPos(1, 0), FieldPos(2, 0), FieldPos(3, 0) };
        UEnemyInfantry::shuffle(fields);
        ++counts[letters(fields)];
    }
    // All 24 orders must appear before any count is checked; a missing one would drop out of the
    // loop below.
    ASSERT_EQ(24u, counts.size());
    // About 1000 each, with a standard deviation of about 31.
    for (const auto& [order, count] : counts)
        EXPECT_NEAR(1000, count, 150) << order;
}

TEST_F(Infantry, OnATulbenFieldWithTulbensItPausesAtPointsInsideUntilTheyAreEaten)
{
    ASSERT_TRUE(makeBoard(5, 5));
    Turret* field = tulbens(3, 3, 2);
    ASSERT_NE(nullptr, field);
    UEnemyInfantry* unit = spawnAt(3, 3);
    ASSERT_NE(nullptr, unit);

    // The very first update on a field bearing tulbens starts the 0.5-second pause, shows the
    // standing animation and keeps the waypoint inside field (3,3).
    unit->update(STEP);
    EXPECT_EQ(0.5f, unit->pause);
    EXPECT_TRUE(standing(*unit));
    EXPECT_EQ(FieldPos(3, 3), waypointField(*unit));
    const Vec4 at = unit->position;
    // Half a second without moving, then on to the point.
    for (int i = 0; i < 32; ++i)
        unit->update(STEP);
    // After 32 updates, 0.512 seconds, the pause has run out and the unit still has not moved from
    // where the pause began.
    EXPECT_EQ(at, unit->position);
    EXPECT_LE(unit->pause, 0.0f);

    int pauses = 0;
    for (int i = 0; i < 500; ++i) {
        unit->update(STEP);
        EXPECT_EQ(FieldPos(3, 3), level.fieldAt(unit->position));
        EXPECT_EQ(FieldPos(3, 3), waypointField(*unit));
        // An exact 0.5 is seen only on an update that starts a new pause, so this counts new
        // pauses over the 500 updates, about 8 seconds.
        if (unit->pause == 0.5f)
            ++pauses;
    }
    EXPECT_GE(pauses, 4);

    // Eaten down to stage 0: the next point lies on its path again.
    field->upgradeLevel = 0;
    // Up to 100 updates, until the current pause ends and the waypoint leaves (3,3), so a point
    // picked before the field was eaten does not count.
    for (int i = 0; i < 100 && (unit->pause > 0.0f || waypointField(*unit) == FieldPos(3, 3)); ++i)
        unit->update(STEP);
    EXPECT_EQ(level.nextFieldOnPath(FieldPos(3, 3)), waypointField(*unit));
    EXPECT_LE(unit->pause, 0.0f);
}

TEST_F(Infantry, ATulbenFieldWithoutTulbensIsWalkedAcross)
{
    ASSERT_TRUE(makeBoard(5, 1));
    ASSERT_NE(nullptr, tulbens(3, 0, 0));
    UEnemyInfantry* unit = spawnAt(4, 0);
    ASSERT_NE(nullptr, unit);
    // The unit starts at x 4 and crosses the bare field at x 3; the loop stops once it reaches x
    // 1, and the 400-update cap bounds a unit that stalls.
    for (int i = 0; i < 400 && level.fieldAt(unit->position).x > 1; ++i) {
        unit->update(STEP);
        EXPECT_FALSE(unit->pause > 0.0f);
    }
    EXPECT_EQ(FieldPos(1, 0), level.fieldAt(unit->position));
}

TEST_F(Infantry, WithThePreferenceRuleItTurnsIntoANeighbourBearingTulbens)
{
    ASSERT_TRUE(makeBoard(5, 5));
    ASSERT_NE(nullptr, tulbens(3, 2, 1));
    ASSERT_NE(nullptr, tulbens(2, 3, 4));
    // Eaten bare: never chosen.
    ASSERT_NE(nullptr, tulbens(1, 2, 0));
    const FieldPos onPath = level.nextFieldOnPath(FieldPos(2, 2));
    // Neither bearing field is the next field on the path, so picking one of them can only come
    // from the preference rule.
    ASSERT_TRUE(onPath != FieldPos(3, 2) && onPath != FieldPos(2, 3));

    // Without the rule it keeps to its path.
    UEnemyInfantry* unit = spawnAt(2, 2);
    ASSERT_NE(nullptr, unit);
    unit->update(STEP);
    EXPECT_EQ(onPath, waypointField(*unit));

    Game::setRules(Game::Rule::ENEMY_PREFERS_TULBEN);
    std::set<std::pair<int, int>> chosen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // The neighbours in the order the seeded shuffle gives them.
        UEnemyInfantry::seedShuffle(seed);
        // These four neighbours must be listed in the order the unit shuffles them; the expected
        // pick is the first bearing field in the shuffled order, and (1,2) is skipped because its
        // stage is 0.
        FieldPos order[4] = { FieldPos(1, 2), FieldPos(3, 2), FieldPos(2, 1), FieldPos(2, 3) };
        UEnemyInfantry::shuffle(order);
        const FieldPos expected = *std::find_if(
            order, order + 4, [](const FieldPos& p) { return p == FieldPos(3, 2) || p == FieldPos(2, 3); });

        // Re-seeding with the same seed makes the unit's shuffle draw the same numbers as the one
        // just done by hand.
        UEnemyInfantry::seedShuffle(seed);
        // Putting the waypoint on the unit's own position makes this update choose a new field
        // instead of walking on.
        unit->waypoint = unit->position;
        unit->update(STEP);
        EXPECT_EQ(expected, waypointField(*unit));
        chosen.insert({ waypointField(*unit).x, waypointField(*unit).y });
    }
    // Across the 40 seeds both bearing fields win at least once and nothing else is ever chosen.
    EXPECT_EQ((std::set<std::pair<int, int>> { { 3, 2 }, { 2, 3 } }), chosen);
}

TEST_F(Infantry, NeighboursOffTheBoardAreSkipped)
{
    ASSERT_TRUE(makeBoard(4, 4));
    // From the corner (3,3), the neighbours (4,3) and (3,4) lie off the 4 x 4 board; (2,3) is the
    // only one on the board that bears tulbens, so every seed must pick it.
    ASSERT_NE(nullptr, tulbens(2, 3, 3));
    Game::setRules(Game::Rule::ENEMY_PREFERS_TULBEN);
    UEnemyInfantry* unit = spawnAt(3, 3);
    ASSERT_NE(nullptr, unit);
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        UEnemyInfantry::seedShuffle(seed);
        unit->waypoint = unit->position;
        unit->update(STEP);
        EXPECT_EQ(FieldPos(2, 3), waypointField(*unit)) << seed;
    }
}

TEST_F(Infantry, AfterTheBaseHasFallenItStepsDiagonallyAtRandomAndStaysOnTheBoard)
{
    ASSERT_TRUE(makeBoard(4, 4));
    // Health 0 on the building at field (0,0) is what makes the base count as fallen for the unit.
    level.getField(FieldPos(0, 0))->building->health = 0.0f;
    // Even the preference rule gives way to wandering.
    ASSERT_NE(nullptr, tulbens(2, 1, 3));
    Game::setRules(Game::Rule::ENEMY_PREFERS_TULBEN);
    UEnemyInfantry* unit = spawnAt(1, 1);
    ASSERT_NE(nullptr, unit);
    const FieldPos starts[]
        = { FieldPos(1, 1), FieldPos(3, 3), FieldPos(0, 3), FieldPos(3, 0), FieldPos(1, 2) };
    std::set<int> differingDraws;
    for (const FieldPos& start : starts) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(::testing::Message() << start.x << "," << start.y << " seed " << seed);
            // After the two fractions of the offset: y's draw, then x's.
            Random::seed(seed);
            Random::fraction();
            Random::fraction();
            const int drawY = Random::next();
            const int drawX = Random::next();
            // Records whether the two draws differ in parity; only such seeds tell y-first from
            // x-first, and the final check needs both kinds.
            differingDraws.insert(drawX % 2 != drawY % 2);
            // An even draw steps +1 and an odd one -1, clamped to 0..3; from (3,3), even draws
            // give 4, clamped back to 3, so the unit stays on the board.
            const int x = std::clamp(start.x + (drawX % 2 == 0 ? 1 : -1), 0, 3);
            const int y = std::clamp(start.y + (drawY % 2 == 0 ? 1 : -1), 0, 3);

            // Re-seeds the shared generator so the unit's update takes the same draws the test
            // just made.
            Random::seed(seed);
            unit->position = level.fieldCentre(start);
            unit->waypoint = unit->position;
            unit->update(STEP);
            EXPECT_EQ(FieldPos(x, y), waypointField(*unit));
            EXPECT_FALSE(unit->pause > 0.0f);
        }
    }
    // Seeds where the two draws differ tell y-first from x-first.
    EXPECT_EQ(2u, differingDraws.size());
}
