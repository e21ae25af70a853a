// SpawnerWave: one row of the burrows' constant wave table, and the table.
// Pure data, no engine header.
#pragma once

namespace Game {

struct SpawnerWave {
    // Light units of the wave (sent after the armoured ones).
    int infantry;
    // Armoured units, sent first.
    int armored;
    // Health of every unit of the wave.
    float hp;
    // Seconds between two units.
    float interval;
    // Seconds of waiting before the wave starts.
    float pause;

    // Units of the wave, armoured and light.
    constexpr int total() const { return infantry + armored; }

    static constexpr int COUNT = 50;
    // Row index 0 to COUNT - 1.
    static const SpawnerWave& row(int index);
};

} // namespace Game
