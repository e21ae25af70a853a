// The game world's simulation without a window (the Headless switch):
//   paths_empty     Level::computePaths on an empty 20 x 20 board (the base
//                   and one burrow in the far corner);
//   paths_crowded   the same on a late-game board of about 250 buildings
//                   with the rule on avoiding towers;
//   paths_stdsort/empty, paths_stdsort/crowded
//                   the same two boards, each round timed against a
//                   literal search that sorts the open list's node pointers
//                   with std::sort (same routes, checked before timing);
//                   the counter "ratio" is ours over the literal one;
//   update_crowded  one Level::update of 0.016 s on that board;
//   update_late/N   one Level::update of 0.016 s late in a game on an N x N
//                   board (tests/support/lategameboard.h; on 20 x 20 about
//                   150 buildings, 200 enemies, 300 live particles, shots in
//                   flight; the others with content in proportion to their
//                   area);
//   update_late_x3  three of them in a row on 20 x 20, as a step with Space
//                   held.
// The late board is built anew for each repetition and played for 300 steps
// first; every 16 updates, outside the timing, it is topped up (enemies,
// particles). The counters give the averages the updates ran on.
// Run it from anywhere: build/bench/bench_game
#include "engine/debug/log.h"
#include "engine/render/headless.h"
#include "game/level.h"
#include "game/random.h"
#include "game/rules.h"
#include "game/turret.h"
#include "game/uenemyinfantry.h"
#include "game/unit.h"
#include "support/lategameboard.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

using Game::FieldPos;
using Game::Level;
using Game::Turret;

namespace {

constexpr int SIZE = 20;

// The base, and a burrow in the far corner.
std::unique_ptr<Level> emptyBoard()
{
    auto level = std::make_unique<Level>();
    level->setSoundSink([](const std::string&, int) {});
    if (!level->create(SIZE, SIZE) || !level->buildTurret(FieldPos(0, 0), Turret::PLAYER_BASE)
        || !level->buildTurret(FieldPos(SIZE - 1, SIZE - 1), Turret::SPAWNER))
        return nullptr;
    return level;
}

// Late in a game: the player holds all but the last four columns, filled
// with towers in broken walls, mines and tulben fields; burrows stand in
// the free columns; light enemies walk between them.
std::unique_ptr<Level> crowdedBoard()
{
    std::unique_ptr<Level> level = emptyBoard();
    if (!level)
        return nullptr;
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE - 4; ++x)
            level->claimField(FieldPos(x, y), Game::Owner::PLAYER);
    }
    for (int y = 0; y < SIZE; ++y) {
        for (int x = 0; x < SIZE - 4; ++x) {
            int type = Turret::TULBEN_FIELD;
            if (x % 4 == 2 && y % 5 != 4)
                type = (x + y) % 3 == 0 ? Turret::AREA_OF_EFFECT : Turret::SINGLE_TARGET;
            else if ((x + 2 * y) % 7 == 3)
                type = Turret::MINE;
            level->buildTurret(FieldPos(x, y), type);
        }
        if (y % 4 == 1)
            level->buildTurret(FieldPos(SIZE - 2, y), Turret::SPAWNER);
        level->spawnUnit(Game::Unit::INFANTRY, FieldPos(SIZE - 3, y), nullptr, 1.0f, 40.0f);
    }
    level->resources = 1e9f;
    return level;
}

// The path search as written plainly: every round sorts the open list's
// node pointers by descending cost with std::sort (whose introsort the
// level's sort reproduces) and takes the last. The rest is the level's
// search step for step: neighbours down, left, up, right; the step cost
// under the rule on avoiding towers; the burrows' check.
class LiteralPaths {
public:
    bool compute(Level& level)
    {
        const int width = level.getWidth();
        const int height = level.getHeight();
        if (width == 0 || height == 0)
            return false;
        auto& paths = level.paths;
        if (static_cast<int>(paths.size()) != height || static_cast<int>(paths[0].size()) != width) {
            paths.assign(height, std::vector<Game::PathNode>(width));
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    paths[y][x].x = x;
                    paths[y][x].y = y;
                }
            }
        }
        open.clear();
        for (auto& row : paths) {
            for (Game::PathNode& node : row) {
                node.cost = (node.x == 0 && node.y == 0) ? 0.0f : Game::PathNode::UNREACHED;
                node.next = nullptr;
                open.push_back(&node);
            }
        }
        while (!open.empty()) {
            std::sort(open.begin(), open.end(),
                [](const Game::PathNode* a, const Game::PathNode* b) { return a->cost > b->cost; });
            Game::PathNode* q = open.back();
            open.pop_back();
            const FieldPos neighbours[4] = { FieldPos(q->x, q->y + 1), FieldPos(q->x - 1, q->y),
                FieldPos(q->x, q->y - 1), FieldPos(q->x + 1, q->y) };
            for (const FieldPos& pos : neighbours) {
                const Game::Field* field = level.getField(pos);
                if (!field || (field->building && !field->building->isWalkable()))
                    continue;
                Game::PathNode& r = paths[pos.y][pos.x];
                const float cost = q->cost + stepCost(level, r);
                if (r.cost > cost) {
                    r.cost = cost;
                    r.next = q;
                }
            }
        }
        return burrowsReachBase(level);
    }

private:
    static float stepCost(const Level& level, const Game::PathNode& node)
    {
        if (!Game::hasRule(Game::Rule::ENEMY_AVOIDS_TOWERS))
            return 1.0f;
        float extra = 0.0f;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const Game::Field* field = level.getField(FieldPos(node.x + dx, node.y + dy));
                if (!field || !field->building)
                    continue;
                switch (field->building->getType()) {
                case Turret::TULBEN_FIELD:
                    extra -= 1.0f;
                    break;
                case Turret::SINGLE_TARGET:
                    extra += 1.0f;
                    break;
                case Turret::AREA_OF_EFFECT:
                    extra += 2.5f;
                    break;
                case Turret::MINE:
                    if (dx == 0 && dy == 0)
                        extra += 9.0f;
                    break;
                default:
                    break;
                }
            }
        }
        return std::max(1.0f + extra, 0.5f);
    }
    static bool burrowsReachBase(const Level& level)
    {
        const int limit = level.getWidth() * level.getHeight();
        const Game::PathNode* base = &level.paths[0][0];
        for (int y = 0; y < level.getHeight(); ++y) {
            for (int x = 0; x < level.getWidth(); ++x) {
                Turret* building = level.fields[y][x]->building;
                if (!building || building->getType() != Turret::SPAWNER)
                    continue;
                const Game::PathNode* node = &level.paths[y][x];
                for (int steps = 0; node != base && steps < limit; ++steps) {
                    if (!node->next)
                        return false;
                    node = node->next;
                }
            }
        }
        return true;
    }

    std::vector<Game::PathNode*> open;
};

// Every node's cost and next field, row by row.
struct Flow {
    std::vector<float> costs;
    std::vector<const Game::PathNode*> next;
    bool reaches = false;

    static Flow of(const Level& level, bool reaches)
    {
        Flow flow;
        flow.reaches = reaches;
        for (const auto& row : level.paths) {
            for (const Game::PathNode& node : row) {
                flow.costs.push_back(node.cost);
                flow.next.push_back(node.next);
            }
        }
        return flow;
    }
    bool operator==(const Flow& other) const
    {
        return reaches == other.reaches && costs == other.costs && next == other.next;
    }
};

// Times the level's search and the literal one round by round, side by side,
// after checking that both leave the same flow field.
void pathsAgainstStdSort(benchmark::State& state, Level& level)
{
    LiteralPaths literal;
    const Flow plain = Flow::of(level, literal.compute(level));
    const Flow ours = Flow::of(level, level.computePaths());
    if (!(plain == ours)) {
        state.SkipWithError("the literal search finds other routes");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime {};
    Clock::duration literalTime {};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(level.computePaths());
        const Clock::time_point middle = Clock::now();
        benchmark::DoNotOptimize(literal.compute(level));
        const Clock::time_point end = Clock::now();
        oursTime += middle - start;
        literalTime += end - middle;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = std::chrono::duration<double, std::micro>(oursTime).count() / n;
    state.counters["stdsort_us"] = std::chrono::duration<double, std::micro>(literalTime).count() / n;
    state.counters["ratio"] = std::chrono::duration<double>(oursTime).count()
        / std::chrono::duration<double>(literalTime).count();
}

void paths_stdsort(benchmark::State& state)
{
    const bool crowded = state.range(0) != 0;
    std::unique_ptr<Level> level = crowded ? crowdedBoard() : emptyBoard();
    if (!level) {
        state.SkipWithError("no board");
        return;
    }
    Game::setRules(crowded ? Game::Rule::ENEMY_AVOIDS_TOWERS : 0);
    pathsAgainstStdSort(state, *level);
    Game::setRules(0);
}

void paths_empty(benchmark::State& state)
{
    std::unique_ptr<Level> level = emptyBoard();
    if (!level) {
        state.SkipWithError("no board");
        return;
    }
    Game::setRules(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(level->computePaths());
}

void paths_crowded(benchmark::State& state)
{
    std::unique_ptr<Level> level = crowdedBoard();
    if (!level) {
        state.SkipWithError("no board");
        return;
    }
    Game::setRules(Game::Rule::ENEMY_AVOIDS_TOWERS);
    state.counters["buildings"] = static_cast<double>(level->playerBuildingCount + level->spawnerCount);
    for (auto _ : state)
        benchmark::DoNotOptimize(level->computePaths());
    Game::setRules(0);
}

void update_crowded(benchmark::State& state)
{
    std::unique_ptr<Level> level = crowdedBoard();
    if (!level) {
        state.SkipWithError("no board");
        return;
    }
    Game::setRules(0xff);
    state.counters["buildings"] = static_cast<double>(level->playerBuildingCount + level->spawnerCount);
    for (auto _ : state)
        level->update(0.016f);
    Game::setRules(0);
}

// Steps of the late board before it is measured: towers hold targets,
// shots fly, mines have gone off and souls lie about.
constexpr int LATE_WARM_UP = 300;
constexpr int REFILL_EVERY = 16;
// Updates measured per repetition: 48 s of play, in which the burrows' late
// waves and the kills keep the board about as crowded as it began.
constexpr int LATE_UPDATES = 3000;

// The averages of what the late board held, sampled at every top-up.
struct LateCounts {
    void sample(const Level& level)
    {
        units += LateGameBoard::livingEnemies(level);
        particles += LateGameBoard::liveParticles(level);
        shots += static_cast<double>(level.projectiles.size());
        souls += static_cast<double>(level.souls.size());
        ++samples;
    }
    void report(benchmark::State& state, const Level& level) const
    {
        const double n = samples > 0 ? samples : 1.0;
        state.counters["buildings"] = static_cast<double>(level.playerBuildingCount + level.spawnerCount);
        state.counters["units"] = units / n;
        state.counters["particles"] = particles / n;
        state.counters["shots"] = shots / n;
        state.counters["souls"] = souls / n;
    }

    double units = 0.0;
    double particles = 0.0;
    double shots = 0.0;
    double souls = 0.0;
    double samples = 0.0;
};

void updateLate(benchmark::State& state, int size, int updatesPerIteration)
{
    Game::Random::seed(1);
    Game::UEnemyInfantry::seedShuffle(1);
    Level level;
    level.setSoundSink([](const std::string&, int) {});
    LateGameBoard board(size);
    if (!board.build(level)) {
        state.SkipWithError("no board");
        return;
    }
    Game::setRules(LateGameBoard::rules());
    for (int i = 1; i <= LATE_WARM_UP; ++i) {
        level.update(0.016f);
        if (i % REFILL_EVERY == 0)
            board.refill(level);
    }
    LateCounts counts;
    int updates = 0;
    for (auto _ : state) {
        for (int i = 0; i < updatesPerIteration; ++i) {
            level.update(0.016f);
            if (++updates % REFILL_EVERY == 0) {
                state.PauseTiming();
                counts.sample(level);
                board.refill(level);
                state.ResumeTiming();
            }
        }
    }
    counts.report(state, level);
    Game::setRules(0);
}

void update_late(benchmark::State& state) { updateLate(state, static_cast<int>(state.range(0)), 1); }
void update_late_x3(benchmark::State& state) { updateLate(state, LateGameBoard::SIZE, 3); }

BENCHMARK(paths_empty)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(paths_crowded)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(paths_stdsort)
    ->ArgName("crowded")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(update_crowded)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(update_late)
    ->ArgName("size")
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(LATE_UPDATES)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(update_late_x3)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(LATE_UPDATES / 3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (chdir(TULBENKI_DATA_DIR) != 0) {
        std::fprintf(stderr, "bench_game: cannot enter %s\n", TULBENKI_DATA_DIR);
        return 1;
    }
    Log::setLevelMask(Log::ERROR);
    Engine::Render::Headless::set(true);
    Game::Random::seed(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
