// The late-game board of tests/support/lategameboard.h: in its steady state
// a step that makes nothing new allocates nothing, and ten seconds of play
// on two sizes of it end as they always did.
#include "game/collectible.h"
#include "game/level.h"
#include "game/particleemitter.h"
#include "game/projectile.h"
#include "game/random.h"
#include "game/rules.h"
#include "game/turret.h"
#include "game/uenemyinfantry.h"
#include "game/unit.h"
#include "support/allocationcounter.h"
#include "support/lategameboard.h"
#include "support/worldfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using Game::Level;

namespace {

// The objects of the level's four lists before a step, in buffers reserved
// once, so that taking and reading it allocates nothing.
class Snapshot {
public:
    Snapshot()
    {
        for (std::vector<const void*>& list : lists)
            list.reserve(4096);
    }
    void take(const Level& level)
    {
        copy(level.units, lists[0]);
        copy(level.projectiles, lists[1]);
        copy(level.souls, lists[2]);
        copy(level.particleEmitters, lists[3]);
    }
    // Whether the step since take made a unit, shot, soul or burst: what a
    // step makes is appended, so it would stand last in its list.
    bool madeSince(const Level& level) const
    {
        return isNew(level.units, lists[0]) || isNew(level.projectiles, lists[1])
            || isNew(level.souls, lists[2]) || isNew(level.particleEmitters, lists[3]);
    }

private:
    template <class T>
    static void copy(const std::vector<std::unique_ptr<T>>& from, std::vector<const void*>& to)
    {
        to.clear();
        for (const std::unique_ptr<T>& object : from)
            to.push_back(object.get());
    }
    template <class T>
    static bool isNew(const std::vector<std::unique_ptr<T>>& now, const std::vector<const void*>& before)
    {
        return !now.empty() && std::find(before.begin(), before.end(), now.back().get()) == before.end();
    }

    std::vector<const void*> lists[4];
};

class LateGame : public WorldTest {
protected:
    static constexpr int REFILL_EVERY = 16;

    void SetUp() override
    {
        WorldTest::SetUp();
        Game::UEnemyInfantry::seedShuffle(1);
        level.setSoundSink([](const std::string&, int) {});
    }
    // Steps with the board topped up every REFILL_EVERY steps.
    void warmUp(int steps)
    {
        for (int i = 1; i <= steps; ++i) {
            level.update(0.016f);
            if (i % REFILL_EVERY == 0)
                board.refill(level);
        }
    }

    LateGameBoard board;
};

} // namespace

TEST_F(LateGame, AStepThatMakesNothingAllocatesNothing)
{
    ASSERT_TRUE(board.build(level));
    Game::setRules(LateGameBoard::rules());
    EXPECT_GE(level.playerBuildingCount + level.spawnerCount, 140u);
    // Long enough for every scratch list to have met its crowd.
    warmUp(600);
    board.refill(level);
    EXPECT_GE(LateGameBoard::livingEnemies(level), LateGameBoard::ENEMIES);
    EXPECT_GT(LateGameBoard::liveParticles(level), 0);
    EXPECT_FALSE(level.projectiles.empty());

    Snapshot before;
    int quietSteps = 0;
    int quietAllocations = 0;
    for (int i = 1; i <= 480; ++i) {
        before.take(level);
        AllocationCounter counter;
        level.update(0.016f);
        const int allocations = counter.stop();
        if (!before.madeSince(level)) {
            ++quietSteps;
            quietAllocations += allocations;
        }
        if (i % REFILL_EVERY == 0)
            board.refill(level);
    }
    // Most steps of the fight make nothing new; none of those allocates.
    EXPECT_GE(quietSteps, 240);
    EXPECT_EQ(0, quietAllocations);
}

namespace {

// What a late game holds after some play, summed so that a change in who
// was hit, who moved where, what grew or was eaten, or in the order of the
// units, shows.
struct Census {
    int units;
    int living;
    int souls;
    int shots;
    int buildings;
    int burrows;
    // Upgrade levels and growth stages of every building.
    int stages;
    double resources;
    // Unit positions weighted by their place in the list, and health.
    double xs;
    double ys;
    double health;
    double soulValue;
};

Census census(const Level& level)
{
    Census c {};
    c.units = static_cast<int>(level.units.size());
    c.living = LateGameBoard::livingEnemies(level);
    c.souls = static_cast<int>(level.souls.size());
    c.shots = static_cast<int>(level.projectiles.size());
    c.buildings = static_cast<int>(level.playerBuildingCount);
    c.burrows = static_cast<int>(level.spawnerCount);
    c.resources = level.resources;
    for (const auto& row : level.fields) {
        for (const auto& field : row) {
            if (field->building)
                c.stages += field->building->upgradeLevel;
        }
    }
    for (size_t i = 0; i < level.units.size(); ++i) {
        const Game::Unit& unit = *level.units[i];
        c.xs += unit.position.x * static_cast<double>(i % 7 + 1);
        c.ys += unit.position.y * static_cast<double>(i % 5 + 1);
        c.health += unit.health;
    }
    for (const auto& soul : level.souls)
        c.soulValue += soul->value;
    return c;
}

} // namespace

// Ten seconds of the late game on a 10 x 10 and on the 20 x 20 board end as
// they did before the unit queries walked the fields' own units instead of
// the whole list (the figures were taken then, and hold in both builds).
TEST_F(LateGame, TenSecondsOfTheLateGameEndAsTheyDid)
{
    struct Case {
        int size;
        Census expected;
    };
    const Case cases[] = {
        { 10,
            { 60, 60, 3, 7, 37, 2, 29, 994.3812255859375, 53155.964349746704, 46085.345680236816,
                433.90249633789062, 25.739999771118164 } },
        { 20,
            { 227, 227, 10, 27, 149, 4, 139, 961.95343017578125, 648784.6510925293, 297571.93434143066,
                1573.3724842071533, 98.669999122619629 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Game::setRules(0);
        Game::Random::seed(1);
        Game::UEnemyInfantry::seedShuffle(1);
        Level played;
        played.setSoundSink([](const std::string&, int) {});
        LateGameBoard sized(c.size);
        ASSERT_TRUE(sized.build(played));
        Game::setRules(LateGameBoard::rules());
        for (int i = 1; i <= 625; ++i) {
            played.update(0.016f);
            if (i % REFILL_EVERY == 0)
                sized.refill(played);
        }
        const Census got = census(played);
        const Census& want = c.expected;
        EXPECT_EQ(want.units, got.units);
        EXPECT_EQ(want.living, got.living);
        EXPECT_EQ(want.souls, got.souls);
        EXPECT_EQ(want.shots, got.shots);
        EXPECT_EQ(want.buildings, got.buildings);
        EXPECT_EQ(want.burrows, got.burrows);
        EXPECT_EQ(want.stages, got.stages);
        EXPECT_DOUBLE_EQ(want.resources, got.resources);
        EXPECT_DOUBLE_EQ(want.xs, got.xs);
        EXPECT_DOUBLE_EQ(want.ys, got.ys);
        EXPECT_DOUBLE_EQ(want.health, got.health);
        EXPECT_DOUBLE_EQ(want.soulValue, got.soulValue);
    }
}
