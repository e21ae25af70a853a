// The game world's simulation without a window (the Headless switch):
//   paths_empty     Level::computePaths on an empty 20 x 20 board (the base
//                   and one burrow in the far corner);
//   paths_crowded   the same on a late-game board of about 250 buildings
//                   with the rule on avoiding towers;
//   update_crowded  one Level::update of 0.016 s on that board;
//   update_late     one Level::update of 0.016 s late in a game (the board
//                   of tests/support/lategameboard.h: about 150 buildings,
//                   200 enemies, 300 live particles, shots in flight);
//   update_late_x3  three of them in a row, as a step with Space held.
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

#include <cstdio>
#include <memory>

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

void updateLate(benchmark::State& state, int updatesPerIteration)
{
    Game::Random::seed(1);
    Game::UEnemyInfantry::seedShuffle(1);
    Level level;
    level.setSoundSink([](const std::string&, int) {});
    LateGameBoard board;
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

void update_late(benchmark::State& state) { updateLate(state, 1); }
void update_late_x3(benchmark::State& state) { updateLate(state, 3); }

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
BENCHMARK(update_crowded)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(update_late)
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
