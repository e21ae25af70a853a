// Cheapest paths: the sort of the open list, routes pinned on small boards
// (worked out by hand: up to 16 fields the sort is a plain insertion sort,
// so nodes of equal cost keep their order and the last of them is taken) and
// on a 20x20 board, the rule on avoiding towers, and cut-off burrows.
#include "game/level.h"

#include "game/rules.h"
#include "game/turret.h"
#include "support/logcapture.h"
#include "support/worldfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

using Game::FieldPos;
using Game::Level;
using Game::PathNode;
using Game::Turret;

namespace {

// Sorts nodes with these costs, given in this order, and returns the
// indices of the nodes in the order the sort leaves them.
std::vector<int> sortedOrder(const std::vector<float>& costs)
{
    std::vector<PathNode> nodes(costs.size());
    std::vector<PathNode*> list;
    for (size_t i = 0; i < costs.size(); ++i) {
        nodes[i].x = static_cast<int>(i);
        nodes[i].cost = costs[i];
        list.push_back(&nodes[i]);
    }
    Level::sortOpenList(list.data(), list.size());
    std::vector<int> order;
    for (const PathNode* node : list)
        order.push_back(node->x);
    return order;
}

#if defined(__GLIBCXX__)
// The same through the standard library's sort, whose introsort is the one
// the path search specifies (libstdc++ only).
std::vector<int> standardOrder(const std::vector<float>& costs)
{
    std::vector<int> order(costs.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&costs](int a, int b) { return costs[a] > costs[b]; });
    return order;
}

// McIlroy's adversary: costs that drive the median-of-three quicksort into
// its worst case, so that the depth limit runs out and the heap sort takes
// over.
std::vector<float> quicksortKiller(int n)
{
    std::vector<int> value(n, n);
    const int gas = n;
    int solid = 0;
    int candidate = 0;
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        if (value[a] == gas && value[b] == gas) {
            if (a == candidate)
                value[a] = solid++;
            else
                value[b] = solid++;
        }
        if (value[a] == gas)
            candidate = a;
        else if (value[b] == gas)
            candidate = b;
        return value[a] < value[b];
    });
    // "Goes before" is the greater cost: negate the values.
    std::vector<float> costs(n);
    for (int i = 0; i < n; ++i)
        costs[i] = -static_cast<float>(value[i]);
    return costs;
}
#endif

class Paths : public WorldTest {
protected:
    // The chain of fields from (x, y) as getPath gives it.
    std::vector<FieldPos> route(int x, int y)
    {
        std::vector<FieldPos> out;
        level.getPath(level.fieldCentre(FieldPos(x, y)), out);
        return out;
    }
    float cost(int x, int y) const { return level.paths[y][x].cost; }
};

std::vector<FieldPos> fields(std::initializer_list<std::pair<int, int>> list)
{
    std::vector<FieldPos> out;
    for (const auto& [x, y] : list)
        out.push_back(FieldPos(x, y));
    return out;
}

} // namespace

TEST(OpenListSort, DescendingCostsAndTiesInTheirOrderUpToSixteen)
{
    const float inf = PathNode::UNREACHED;
    struct Case {
        std::vector<float> costs;
        std::vector<int> order;
    };
    const Case cases[] = {
        { {}, {} },
        { { 1 }, { 0 } },
        { { 1, 2 }, { 1, 0 } },
        { { 5, 1, 5, 1, 5 }, { 0, 2, 4, 1, 3 } },
        { { 0, inf, inf, 1, inf }, { 1, 2, 4, 3, 0 } },
        { { 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3 },
            { 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.order, sortedOrder(c.costs));
}

TEST(OpenListSort, BeyondSixteenTiesFollowTheQuicksort)
{
    // Seventeen nodes: the first partition round a median decides the ties.
    const std::vector<float> costs = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 };
    const std::vector<int> order = sortedOrder(costs);
    const std::vector<int> expected = { 8, 16, 15, 14, 13, 12, 11, 10, 9, 0, 7, 6, 5, 4, 3, 2, 1 };
    EXPECT_EQ(expected, order);
}

#if defined(__GLIBCXX__)
TEST(OpenListSort, MatchesTheStandardIntrosortOnManyTies)
{
    const float inf = PathNode::UNREACHED;
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7fff;
    };
    for (int n : { 17, 18, 31, 64, 100, 257, 400 }) {
        std::vector<float> costs(n);
        for (int round = 0; round < 20; ++round) {
            // Few distinct costs, most of them unreached, as in a search.
            for (float& cost : costs)
                cost = next() % 4 == 0 ? static_cast<float>(next() % 5) : inf;
            ASSERT_EQ(standardOrder(costs), sortedOrder(costs)) << n << " elements, round " << round;
        }
        for (float& cost : costs)
            cost = static_cast<float>(next() % 1000);
        ASSERT_EQ(standardOrder(costs), sortedOrder(costs)) << n;
        std::sort(costs.begin(), costs.end());
        ASSERT_EQ(standardOrder(costs), sortedOrder(costs)) << n << " ascending";
    }
}

TEST(OpenListSort, MatchesTheStandardIntrosortWhenTheHeapSortTakesOver)
{
    for (int n : { 100, 400 }) {
        const std::vector<float> costs = quicksortKiller(n);
        ASSERT_EQ(standardOrder(costs), sortedOrder(costs)) << n;
    }
}
#endif

TEST_F(Paths, AnEmptyThreeByThreeBoard)
{
    ASSERT_TRUE(makeBoard(3, 3));
    EXPECT_TRUE(level.computePaths());
    EXPECT_EQ(fields({ { 2, 2 }, { 1, 2 }, { 0, 2 }, { 0, 1 }, { 0, 0 } }), route(2, 2));
    EXPECT_EQ(fields({ { 2, 1 }, { 1, 1 }, { 0, 1 }, { 0, 0 } }), route(2, 1));
    // Of (1,0) and (0,1), both at cost 1, the node taken last decides.
    EXPECT_EQ(fields({ { 1, 1 }, { 0, 1 }, { 0, 0 } }), route(1, 1));
    EXPECT_EQ(fields({ { 2, 0 }, { 1, 0 }, { 0, 0 } }), route(2, 0));
    EXPECT_EQ(4.0f, cost(2, 2));
}

TEST_F(Paths, AnEmptyFourByFourBoardWithABurrowInTheFarCorner)
{
    ASSERT_TRUE(makeBoard(4, 4));
    stand(3, 3, Turret::SPAWNER);
    EXPECT_TRUE(level.computePaths());
    EXPECT_EQ(6.0f, cost(3, 3));
    // Every field but those of column 0 points left; column 0 points up.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(::testing::Message() << x << "," << y);
            const FieldPos expected = x > 0 ? FieldPos(x - 1, y) : FieldPos(0, y > 0 ? y - 1 : 0);
            EXPECT_EQ(expected, level.nextFieldOnPath(FieldPos(x, y)));
        }
    }
    EXPECT_EQ(7u, route(3, 3).size());
    EXPECT_EQ(level.fieldCentre(FieldPos(2, 3)), level.nextWaypoint(Vec4(200, 200, 0, 0)));
}

TEST_F(Paths, AvoidingTowersBendsTheRoute)
{
    ASSERT_TRUE(makeBoard(4, 4));
    stand(1, 2, Turret::AREA_OF_EFFECT);
    stand(3, 1, Turret::TULBEN_FIELD);
    ASSERT_TRUE(level.computePaths());
    EXPECT_EQ(fields({ { 3, 3 }, { 2, 3 }, { 1, 3 }, { 0, 3 }, { 0, 2 }, { 0, 1 }, { 0, 0 } }), route(3, 3));

    Game::setRules(Game::Rule::ENEMY_AVOIDS_TOWERS);
    ASSERT_TRUE(level.computePaths());
    EXPECT_EQ(fields({ { 3, 3 }, { 3, 2 }, { 3, 1 }, { 3, 0 }, { 2, 0 }, { 1, 0 }, { 0, 0 } }), route(3, 3));
    EXPECT_EQ(4.0f, cost(3, 3));
    EXPECT_EQ(10.5f, cost(0, 3));
}

TEST_F(Paths, StepCostsNearTowersMinesAndTulbenFields)
{
    Game::setRules(Game::Rule::ENEMY_AVOIDS_TOWERS);
    struct Case {
        int type;
        // Costs of (1,0), (1,1), (2,1) and (0,1) with the building on (x, 0).
        int x;
        float costs[4];
    };
    const Case cases[] = {
        // A tower next to a field makes a step onto it cost 2.
        { Turret::SINGLE_TARGET, 2, { 2, 3, 5, 1 } },
        // A mine counts only on its own field: 9 + 1.
        { Turret::MINE, 1, { 10, 2, 3, 1 } },
        // A tulben field with nothing round it: 0.5, never less.
        { Turret::TULBEN_FIELD, 1, { 0.5f, 1, 1.5f, 0.5f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_TRUE(makeBoard(3, 3));
        stand(c.x, 0, c.type);
        ASSERT_TRUE(level.computePaths());
        EXPECT_EQ(c.costs[0], cost(1, 0));
        EXPECT_EQ(c.costs[1], cost(1, 1));
        EXPECT_EQ(c.costs[2], cost(2, 1));
        EXPECT_EQ(c.costs[3], cost(0, 1));
    }
}

TEST_F(Paths, AWallOfTowersCutsABurrowOffAWallOfTulbenFieldsDoesNot)
{
    for (int type : { Turret::TULBEN_FIELD, Turret::SINGLE_TARGET }) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(makeBoard(4, 4));
        stand(3, 3, Turret::SPAWNER);
        for (int i = 0; i < 4; ++i)
            stand(i, 2, type);
        EXPECT_EQ(type == Turret::TULBEN_FIELD, level.computePaths());
    }
}

TEST_F(Paths, AFieldWalledInKeepsNoPath)
{
    ASSERT_TRUE(makeBoard(4, 4));
    stand(2, 3, Turret::SINGLE_TARGET);
    stand(3, 2, Turret::SINGLE_TARGET);
    EXPECT_TRUE(level.computePaths());
    EXPECT_EQ(PathNode::UNREACHED, cost(3, 3));
    EXPECT_EQ(nullptr, level.paths[3][3].next);
    EXPECT_EQ(FieldPos(3, 3), level.nextFieldOnPath(FieldPos(3, 3)));
    {
        LogCapture log;
        EXPECT_EQ(fields({ { 3, 3 } }), route(3, 3));
        EXPECT_TRUE(log.has("WARN: Nie znaleziono sciezki"));
    }
    LogCapture log;
    EXPECT_EQ(fields({ { 0, 0 } }), route(0, 0));
    EXPECT_TRUE(log.messages().empty());
    EXPECT_TRUE(route(-1, 0).empty());
}

TEST_F(Paths, AnEmptyBoardHasNoPaths)
{
    EXPECT_FALSE(level.computePaths());
    ASSERT_TRUE(level.create(0, 3));
    EXPECT_FALSE(level.computePaths());
}

TEST_F(Paths, ATwentyByTwentyBoard)
{
    ASSERT_TRUE(makeBoard(20, 20));
    stand(19, 19, Turret::SPAWNER);
    ASSERT_TRUE(level.computePaths());
    EXPECT_EQ(38.0f, cost(19, 19));
    // Beyond sixteen nodes the quicksort's order of equal costs decides.
    EXPECT_EQ(fields({ { 19, 19 }, { 19, 18 }, { 19, 17 }, { 19, 16 }, { 19, 15 }, { 18, 15 }, { 17, 15 },
                  { 16, 15 }, { 16, 14 }, { 15, 14 }, { 14, 14 }, { 13, 14 }, { 13, 13 }, { 13, 12 },
                  { 12, 12 }, { 12, 11 }, { 12, 10 }, { 12, 9 }, { 12, 8 }, { 11, 8 }, { 10, 8 }, { 9, 8 },
                  { 8, 8 }, { 7, 8 }, { 6, 8 }, { 5, 8 }, { 5, 7 }, { 5, 6 }, { 5, 5 }, { 5, 4 }, { 4, 4 },
                  { 4, 3 }, { 4, 2 }, { 3, 2 }, { 3, 1 }, { 2, 1 }, { 1, 1 }, { 0, 1 }, { 0, 0 } }),
        route(19, 19));
    EXPECT_EQ(fields({ { 7, 12 }, { 7, 11 }, { 7, 10 }, { 6, 10 }, { 6, 9 }, { 6, 8 }, { 5, 8 }, { 5, 7 },
                  { 5, 6 }, { 5, 5 }, { 5, 4 }, { 4, 4 }, { 4, 3 }, { 4, 2 }, { 3, 2 }, { 3, 1 }, { 2, 1 },
                  { 1, 1 }, { 0, 1 }, { 0, 0 } }),
        route(7, 12));

    // Towers to go round, and the rule on avoiding them.
    for (int y = 2; y < 18; y += 3)
        for (int x = 1 + y % 2; x < 19; x += 4)
            stand(x, y, x % 3 == 0 ? Turret::AREA_OF_EFFECT : Turret::SINGLE_TARGET);
    stand(10, 10, Turret::MINE);
    stand(12, 13, Turret::TULBEN_FIELD);
    Game::setRules(Game::Rule::ENEMY_AVOIDS_TOWERS);
    ASSERT_TRUE(level.computePaths());
    EXPECT_EQ(fields({ { 19, 19 }, { 18, 19 }, { 17, 19 }, { 16, 19 }, { 15, 19 }, { 14, 19 }, { 13, 19 },
                  { 12, 19 }, { 12, 18 }, { 12, 17 }, { 12, 16 }, { 12, 15 }, { 12, 14 }, { 12, 13 },
                  { 12, 12 }, { 12, 11 }, { 12, 10 }, { 11, 10 }, { 11, 9 }, { 11, 8 }, { 11, 7 }, { 11, 6 },
                  { 11, 5 }, { 11, 4 }, { 11, 3 }, { 11, 2 }, { 11, 1 }, { 11, 0 }, { 10, 0 }, { 9, 0 },
                  { 8, 0 }, { 7, 0 }, { 6, 0 }, { 5, 0 }, { 4, 0 }, { 3, 0 }, { 2, 0 }, { 1, 0 }, { 0, 0 } }),
        route(19, 19));
    EXPECT_EQ(fields({ { 7, 12 }, { 8, 12 }, { 8, 11 }, { 8, 10 }, { 7, 10 }, { 7, 9 }, { 7, 8 }, { 7, 7 },
                  { 6, 7 }, { 5, 7 }, { 4, 7 }, { 4, 6 }, { 4, 5 }, { 4, 4 }, { 3, 4 }, { 3, 3 }, { 3, 2 },
                  { 3, 1 }, { 3, 0 }, { 2, 0 }, { 1, 0 }, { 0, 0 } }),
        route(7, 12));
}
