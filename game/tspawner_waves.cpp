// The burrow's arithmetic, apart from its state machine: the spread timer,
// the step of the waves, and the units of panics and crusades.
#include "game/tspawner.h"

#include "game/spawnerwave.h"
#include "game/unit.h"

#include <algorithm>
#include <cstdint>

namespace Game {

namespace {

// Seconds to the next spreading test per generation, and the counts of
// other burrows that add one such delay each.
constexpr float SPREAD_DELAY = 45.0f;
constexpr float FIRST_SPREAD_SHARE = 10.0f;
constexpr float NEXT_SPREAD_SHARE = 3.0f;
// From this many player buildings crusades send armoured units.
constexpr uint32_t ARMOURED_CRUSADE = 10;
// Unit speeds in field diagonals per second: armoured, light and panicking
// (light ones faster by LIGHT_SPEED_STEP every WAVES_PER_STEP rows), and
// crusaders.
constexpr float ARMOURED_SPEED = 0.5f;
constexpr float LIGHT_SPEED = 0.5f;
constexpr float PANIC_SPEED = 0.75f;
constexpr float LIGHT_SPEED_STEP = 0.2f;
constexpr int WAVES_PER_STEP = 20;
constexpr float CRUSADE_SPEED = 0.4f;

float lightSpeed(float base, int waveIndex)
{
    return base + LIGHT_SPEED_STEP * static_cast<float>(waveIndex / WAVES_PER_STEP);
}

// The burrow itself is one of spawnerCount.
float spreadDelay(uint32_t spawnerCount, int generation, float share)
{
    const float others = static_cast<float>(static_cast<int64_t>(spawnerCount) - 1);
    return (1.0f + others / share) * static_cast<float>(generation + 1) * SPREAD_DELAY;
}

} // namespace

float TSpawner::firstSpreadDelay(uint32_t spawnerCount, int generation)
{
    return spreadDelay(spawnerCount, generation, FIRST_SPREAD_SHARE);
}

float TSpawner::nextSpreadDelay(uint32_t spawnerCount, int generation)
{
    return spreadDelay(spawnerCount, generation, NEXT_SPREAD_SHARE);
}

TSpawner::WaveStep TSpawner::stepWave(int& waveIndex, int& spawned, const SpawnerWave*& wave)
{
    if (!wave)
        wave = &SpawnerWave::row(waveIndex);
    if (spawned < wave->total()) {
        // Armoured units first, then the light ones.
        const Dispatch unit = spawned < wave->armored
            ? Dispatch { Unit::ARMORED, wave->hp, ARMOURED_SPEED }
            : Dispatch { Unit::INFANTRY, wave->hp, lightSpeed(LIGHT_SPEED, waveIndex) };
        ++spawned;
        return { true, unit, wave->interval };
    }
    if (waveIndex < SpawnerWave::COUNT - 1)
        ++waveIndex;
    spawned = 0;
    wave = &SpawnerWave::row(waveIndex);
    return { false, {}, wave->pause };
}

TSpawner::Dispatch TSpawner::panicUnit(const SpawnerWave& wave, int waveIndex, int spawned)
{
    const int total = wave.total();
    const float hp = 2.0f * wave.hp;
    if (total > 0 && spawned % total < wave.armored)
        return { Unit::ARMORED, hp, PANIC_SPEED };
    return { Unit::INFANTRY, hp, lightSpeed(PANIC_SPEED, waveIndex) };
}

TSpawner::Dispatch TSpawner::crusadeUnit(uint32_t playerBuildings)
{
    const float count = static_cast<float>(playerBuildings);
    if (playerBuildings < ARMOURED_CRUSADE)
        return { Unit::INFANTRY, count + 1.0f, CRUSADE_SPEED };
    return { Unit::ARMORED, 0.5f * count + 1.0f, CRUSADE_SPEED };
}

float TSpawner::crusadeInterval(int crusade)
{
    return std::max(0.5f, 0.75f - 0.5f * static_cast<float>(crusade));
}

} // namespace Game
