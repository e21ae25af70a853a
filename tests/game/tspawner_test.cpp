// The enemy burrow: the spread timer, the wave pacing, panic and crusade
// units as tables; on a real board its first steps, its waves, the finish
// when the base has fallen and its panics. Spreading, overcharges and
// crusades are in tspawner_spread_test.cpp.
#include "game/tspawner.h"

#include "game/level.h"
#include "game/particleemitter.h"
#include "game/rules.h"
#include "game/spawnerwave.h"
#include "game/unit.h"
#include "support/allocationcounter.h"
#include "support/burrowfixture.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Game::FieldPos;
using Game::SpawnerWave;
using Game::TSpawner;
using Game::Turret;
using Game::Unit;
namespace Rule = Game::Rule;

namespace {
class Burrows : public BurrowTest { };
} // namespace

TEST(SpawnerTimings, TheSpreadTimerCountsOtherBurrowsByTenOnEntryAndByThreeAfterwards)
{
    struct Row {
        uint32_t burrows;
        int generation;
        float first, next;
    };
    const Row rows[] = {
        { 1, 0, 45.0f, 45.0f },
        { 4, 0, 58.5f, 90.0f },
        { 11, 0, 90.0f, 195.0f },
        { 1, 1, 90.0f, 90.0f },
        { 7, 2, 216.0f, 405.0f },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.burrows << " burrows, generation " << row.generation);
        EXPECT_FLOAT_EQ(row.first, TSpawner::firstSpreadDelay(row.burrows, row.generation));
        EXPECT_FLOAT_EQ(row.next, TSpawner::nextSpreadDelay(row.burrows, row.generation));
    }
}

TEST(SpawnerTimings, CrusadersAreLightBelowTenPlayerBuildingsAndArmouredFromTen)
{
    struct Row {
        uint32_t buildings;
        int kind;
        float hp;
    };
    const Row rows[] = {
        { 1, Unit::INFANTRY, 2.0f },
        { 9, Unit::INFANTRY, 10.0f },
        { 10, Unit::ARMORED, 6.0f },
        { 15, Unit::ARMORED, 8.5f },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.buildings);
        const TSpawner::Dispatch unit = TSpawner::crusadeUnit(row.buildings);
        EXPECT_EQ(row.kind, unit.kind);
        EXPECT_FLOAT_EQ(row.hp, unit.hp);
        EXPECT_FLOAT_EQ(0.4f, unit.speed);
    }
    // 0.75 s between the units of the first crusade, 0.5 s later on.
    EXPECT_FLOAT_EQ(0.75f, TSpawner::crusadeInterval(0));
    EXPECT_FLOAT_EQ(0.5f, TSpawner::crusadeInterval(1));
    EXPECT_FLOAT_EQ(0.5f, TSpawner::crusadeInterval(10));
}

TEST(SpawnerTimings, TheWavesPaceTheirUnitsByIntervalAndPause)
{
    // The waves replayed from the entry into NORMAL (5 s to the first):
    // when each unit goes, from which row, as what.
    struct Sent {
        float at;
        int row;
        TSpawner::Dispatch unit;
    };
    std::vector<Sent> sent;
    int waveIndex = 0;
    int spawned = 0;
    const SpawnerWave* wave = &SpawnerWave::row(0);
    float clock = 5.0f;
    int lastRowWaves = 0;
    while (lastRowWaves < 3) {
        const int row = waveIndex;
        const TSpawner::WaveStep step = TSpawner::stepWave(waveIndex, spawned, wave);
        if (step.sends)
            sent.push_back({ clock, row, step.unit });
        else if (row == SpawnerWave::COUNT - 1)
            ++lastRowWaves;
        clock += step.timer;
        ASSERT_EQ(&SpawnerWave::row(waveIndex), wave);
    }
    const auto firstOf = [&sent](int row) {
        for (size_t i = 0; i < sent.size(); ++i)
            if (sent[i].row == row)
                return i;
        return sent.size();
    };

    // One light unit every 7 s through row 4, then pairs 2 s apart after
    // 4.5 s of waiting.
    const float firstTimes[] = { 5.0f, 12.0f, 19.0f, 26.0f, 33.0f, 39.5f, 41.5f, 48.0f, 50.0f };
    const int firstRows[] = { 0, 1, 2, 3, 4, 5, 5, 6, 6 };
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_NEAR(firstTimes[i], sent[i].at, 1e-4f) << i;
        EXPECT_EQ(firstRows[i], sent[i].row) << i;
        EXPECT_EQ(Unit::INFANTRY, sent[i].unit.kind) << i;
        EXPECT_FLOAT_EQ(1.0f, sent[i].unit.hp) << i;
        EXPECT_FLOAT_EQ(0.5f, sent[i].unit.speed) << i;
    }

    // Row 15 waits 10 s and sends its armoured unit first.
    const size_t row15 = firstOf(15);
    EXPECT_NEAR(1.75f + 10.0f, sent[row15].at - sent[row15 - 1].at, 1e-3f);
    EXPECT_EQ(Unit::ARMORED, sent[row15].unit.kind);
    for (size_t i = row15 + 1; i < row15 + 5; ++i)
        EXPECT_EQ(Unit::INFANTRY, sent[i].unit.kind);

    // Light units speed up every 20 rows; armoured ones keep their pace.
    EXPECT_FLOAT_EQ(0.5f, sent[firstOf(20) - 1].unit.speed);
    const size_t row20 = firstOf(20);
    EXPECT_FLOAT_EQ(0.5f, sent[row20].unit.speed);
    EXPECT_FLOAT_EQ(0.7f, sent[row20 + 3].unit.speed);
    EXPECT_FLOAT_EQ(1.1f, sent[row20 + 3].unit.hp);
    const size_t row40 = firstOf(40);
    EXPECT_FLOAT_EQ(0.5f, sent[row40].unit.speed);
    EXPECT_FLOAT_EQ(0.9f, sent[row40 + 1].unit.speed);

    // Row 39 sends nothing: after row 38's one unit come its interval, the
    // 10 s break and row 40's pause.
    EXPECT_EQ(sent.size(), firstOf(39));
    EXPECT_EQ(38, sent[row40 - 1].row);
    EXPECT_NEAR(1.0f + 10.0f + 3.0f, sent[row40].at - sent[row40 - 1].at, 1e-3f);

    // The last row repeats: ten armoured units 0.5 s apart, 3.5 s between
    // two waves.
    const size_t last = firstOf(49);
    ASSERT_EQ(last + 30, sent.size());
    for (size_t i = last; i < sent.size(); ++i) {
        EXPECT_EQ(Unit::ARMORED, sent[i].unit.kind);
        EXPECT_FLOAT_EQ(10.95f, sent[i].unit.hp);
        const float gap = (i - last) % 10 == 0 ? 3.5f : 0.5f;
        if (i > last) {
            EXPECT_NEAR(gap, sent[i].at - sent[i - 1].at, 1e-3f) << i;
        }
    }
}

TEST(SpawnerTimings, APanicRepeatsTheRunningWaveWithDoubledHealth)
{
    // Row 18: two armoured units, then three light ones, each time round.
    const SpawnerWave& wave = SpawnerWave::row(18);
    for (int spawned = 0; spawned < 20; ++spawned) {
        SCOPED_TRACE(spawned);
        const TSpawner::Dispatch unit = TSpawner::panicUnit(wave, 18, spawned);
        EXPECT_EQ(spawned % 5 < 2 ? Unit::ARMORED : Unit::INFANTRY, unit.kind);
        EXPECT_FLOAT_EQ(2.0f, unit.hp);
        EXPECT_FLOAT_EQ(0.75f, unit.speed);
    }
    // Light units are faster in later rows.
    EXPECT_FLOAT_EQ(0.95f, TSpawner::panicUnit(SpawnerWave::row(20), 20, 4).speed);
    EXPECT_FLOAT_EQ(1.15f, TSpawner::panicUnit(SpawnerWave::row(40), 40, 1).speed);
    EXPECT_FLOAT_EQ(0.75f, TSpawner::panicUnit(SpawnerWave::row(40), 40, 0).speed);
    EXPECT_FLOAT_EQ(2.0f * 7.06f, TSpawner::panicUnit(SpawnerWave::row(40), 40, 0).hp);
}

TEST_F(Burrows, ANewBurrowSendsALightUnitAfterTwentySecondsThenOneEverySevenSeconds)
{
    ASSERT_TRUE(makeBoard(6, 6));
    Game::setRules(Rule::ENEMY_SPAWNING);
    LogCapture log;
    TSpawner* burrow = burrowOn(5, 5);
    ASSERT_NE(nullptr, burrow);

    // The first step starts the 15 s in a fountain.
    EXPECT_TRUE(stepForUnits().empty());
    EXPECT_EQ(TSpawner::SPAWNING, burrow->state);
    ASSERT_EQ(1u, level.particleEmitters.size());
    const Game::ParticleEmitter& fountain = *level.particleEmitters[0];
    EXPECT_EQ("sprite/particle_spawn.xml", fountain.sprite.sprite->file);
    EXPECT_EQ(Game::ParticleEmitter::FOUNTAIN, fountain.mode);
    EXPECT_EQ(level.fieldCentre(FieldPos(5, 5)), fountain.position);
    EXPECT_EQ(15.0f, fountain.duration);
    EXPECT_EQ(60u, fountain.capacity);

    // Seconds after building at which each unit left, one per step.
    std::vector<float> sent;
    for (int step = 2; step <= 3100 && sent.size() < 5; ++step) {
        const std::vector<Unit*> fresh = stepForUnits();
        ASSERT_LE(fresh.size(), 1u);
        if (fresh.empty())
            continue;
        sent.push_back(static_cast<float>(step) * STEP);
        expectUnit(fresh[0], Unit::INFANTRY, 1.0f, 0.5f * diagonal());
        EXPECT_EQ(level.fieldCentre(FieldPos(5, 5)), fresh[0]->position);
    }
    ASSERT_EQ(5u, sent.size());
    // Each of the three count-downs is seen out in the step after it ends.
    EXPECT_NEAR(20.0f, sent[0], 3 * STEP);
    for (size_t i = 1; i < sent.size(); ++i)
        EXPECT_NEAR(7.0f, sent[i] - sent[i - 1], 2 * STEP) << i;
    EXPECT_EQ(4, burrow->waveIndex);

    const std::vector<std::string> expected = {
        stateLine(burrow, TSpawner::INIT, "initStateSpawning"),
        stateLine(burrow, TSpawner::SPAWNING, "initStateNormal"),
    };
    EXPECT_EQ(expected, stateLines(log, burrow));
}

TEST_F(Burrows, WithoutEnemySpawningABurrowSendsNothingAndTestsEverySecond)
{
    ASSERT_TRUE(makeBoard(6, 6));
    TSpawner* burrow = burrowOn(5, 5);
    ASSERT_NE(nullptr, burrow);
    // 15 s of fountain and 15 s of waiting.
    for (int step = 0; step < 1875; ++step)
        ASSERT_TRUE(stepForUnits().empty()) << step;
    EXPECT_EQ(TSpawner::NORMAL, burrow->state);
    EXPECT_LE(burrow->timer, 1.0f);
    EXPECT_EQ(0, burrow->waveIndex);

    // The base falling shows within the next second.
    LogCapture log;
    at(0, 0)->health = 0.0f;
    run(63);
    EXPECT_EQ(TSpawner::FINISHED, burrow->state);
    EXPECT_TRUE(log.has(stateLine(burrow, TSpawner::NORMAL, "initStateFinished")));
}

TEST_F(Burrows, OnceTheBaseHasFallenTheBurrowFinishesAndDoesNothingMore)
{
    ASSERT_TRUE(makeBoard(6, 6));
    Game::setRules(Rule::ENEMY_SPAWNING | Rule::ENEMY_EXPANSION);
    TSpawner* burrow = normalBurrowOn(5, 5);
    ASSERT_NE(nullptr, burrow);
    burrow->spreadTimer = 0.0f;
    at(0, 0)->health = 0.0f;
    LogCapture log;
    timeOut(burrow);
    EXPECT_EQ(TSpawner::FINISHED, burrow->state);
    for (int step = 0; step < 625; ++step)
        ASSERT_TRUE(stepForUnits().empty());
    const std::vector<std::string> expected = { stateLine(burrow, TSpawner::NORMAL, "initStateFinished") };
    EXPECT_EQ(expected, stateLines(log, burrow));
    EXPECT_EQ(1u, level.spawnerCount);
}

TEST_F(Burrows, AnAreaTowerInItsBlockPanicsItAndDestroysItWhileItStands)
{
    // Without enemy spawning: the panic sends nothing and ends after the
    // pause of the running wave.
    ASSERT_TRUE(makeBoard(8, 8));
    TSpawner* burrow = normalBurrowOn(5, 5);
    ASSERT_NE(nullptr, burrow);
    ASSERT_TRUE(level.claimField(FieldPos(4, 4), Game::Owner::PLAYER));
    ASSERT_NE(nullptr, build(4, 4, Turret::AREA_OF_EFFECT));
    LogCapture log;
    timeOut(burrow);
    EXPECT_TRUE(log.has(stateLine(burrow, TSpawner::NORMAL, "initStatePanic")));
    EXPECT_EQ(TSpawner::PANIC, burrow->state);
    EXPECT_EQ(5.0f, burrow->timer);
    // A red ring for the time the panic wave would take.
    const Game::ParticleEmitter& ring = *level.particleEmitters.back();
    EXPECT_EQ("sprite/particle_red.xml", ring.sprite.sprite->file);
    EXPECT_EQ(Game::ParticleEmitter::RING, ring.mode);
    EXPECT_FLOAT_EQ(1 * 2.0f * 0.25f + 5.0f, ring.duration);

    int removedAt = 0;
    for (int step = 1; step <= 400 && !removedAt; ++step) {
        ASSERT_TRUE(stepForUnits().empty());
        if (!at(5, 5))
            removedAt = step;
    }
    EXPECT_NEAR(5.0f, removedAt * STEP, 2 * STEP);
    EXPECT_EQ(0u, level.spawnerCount);
    EXPECT_FALSE(log.has(stateLine(burrow, TSpawner::PANIC, "initStateNormal")));
}

TEST_F(Burrows, LowHealthPanicsItIntoTheRunningWaveFourTimesOverAndItRecovers)
{
    ASSERT_TRUE(makeBoard(8, 8));
    Game::setRules(Rule::ENEMY_SPAWNING);
    TSpawner* burrow = normalBurrowOn(5, 5);
    ASSERT_NE(nullptr, burrow);
    // Row 18 has sent its two armoured units; three light ones are to come.
    burrow->waveIndex = 18;
    burrow->wave = &SpawnerWave::row(18);
    burrow->spawned = 2;
    burrow->health = 0.45f;
    LogCapture log;
    timeOut(burrow);
    EXPECT_TRUE(log.has(stateLine(burrow, TSpawner::NORMAL, "initStatePanic")));
    EXPECT_EQ(3.0f, burrow->timer);

    // The rest of the wave and three more rounds of it: 4 * 5 - 2 units,
    // after row 18's pause of 3 s and then four times as fast.
    std::vector<int> steps;
    for (int step = 1; step <= 1000 && burrow->state == TSpawner::PANIC; ++step) {
        const std::vector<Unit*> fresh = stepForUnits();
        ASSERT_EQ(burrow, at(5, 5));
        ASSERT_LE(fresh.size(), 1u);
        if (fresh.empty())
            continue;
        const int number = 2 + static_cast<int>(steps.size());
        expectUnit(fresh[0], number % 5 < 2 ? Unit::ARMORED : Unit::INFANTRY, 2.0f, 0.75f * diagonal());
        steps.push_back(step);
    }
    ASSERT_EQ(18u, steps.size());
    EXPECT_NEAR(3.0f, steps[0] * STEP, 2 * STEP);
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_NEAR(1.75f * 0.25f, (steps[i] - steps[i - 1]) * STEP, 2 * STEP) << i;

    // With no player field round it, it calms down and starts over.
    EXPECT_EQ(TSpawner::NORMAL, burrow->state);
    EXPECT_TRUE(log.has(stateLine(burrow, TSpawner::PANIC, "initStateNormal")));
    EXPECT_EQ(0.75f, burrow->health);
    EXPECT_EQ(0, burrow->waveIndex);
    EXPECT_EQ(0, burrow->spawned);
}

TEST_F(Burrows, ASpentBurrowDoesNothingMoreAndGoesInTheSameStep)
{
    ASSERT_TRUE(makeBoard(6, 6));
    Game::setRules(Rule::ENEMY_SPAWNING);
    TSpawner* burrow = normalBurrowOn(5, 5);
    ASSERT_NE(nullptr, burrow);
    burrow->health = 0.0f;
    LogCapture log;
    timeOut(burrow);
    EXPECT_EQ(nullptr, at(5, 5));
    EXPECT_EQ(0u, level.spawnerCount);
    EXPECT_TRUE(level.units.empty());
    EXPECT_TRUE(stateLines(log, burrow).empty());
}

TEST_F(Burrows, AWaitingBurrowAllocatesNothing)
{
    ASSERT_TRUE(makeBoard(8, 8));
    TSpawner* burrow = normalBurrowOn(5, 5);
    ASSERT_NE(nullptr, burrow);
    run(10);
    // Four timer-outs with their tests, the fountain still running.
    burrow->timer = 0.0f;
    AllocationCounter counter;
    run(200);
    EXPECT_EQ(0, counter.stop());
    EXPECT_EQ(TSpawner::NORMAL, burrow->state);
}
