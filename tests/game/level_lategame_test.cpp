// The late-game board of tests/support/lategameboard.h in its steady state:
// a step that makes nothing new allocates nothing.
#include "game/collectible.h"
#include "game/level.h"
#include "game/particleemitter.h"
#include "game/projectile.h"
#include "game/rules.h"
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
