// TSpawner: the enemy burrow. Owns its field and the four orthogonal
// neighbours for the enemy, sends waves of light and armoured units from the
// fifty-row wave table (spawnerwave.h), colonises nearby fields with new
// burrows, panics when an area tower stands next to it or its health runs
// low, and launches crusades after a long run of waves in a crowd of burrows.
// A state machine driven by update; every state change writes a debug line.
// Placed by the level (the first at the start of a game, new ones while none
// is left) and by other burrows; the level owns and deletes it. Its update
// builds and removes buildings (colonising) from inside Level::update.
// The pure arithmetic (spread timer, wave step, panic and crusade units) is
// in tspawner_waves.cpp, the drawing in tspawner_draw.cpp.
#pragma once

#include "game/turret.h"

#include <cstdint>

namespace Game {

struct SpawnerWave;

class TSpawner : public Turret {
public:
    enum State : int {
        INIT = 0,
        SPAWNING = 1,
        NORMAL = 2,
        SPREADING = 3,
        SPREAD = 4,
        PANIC = 5,
        OVERCHARGE = 6,
        FINISHED = 7,
    };

    // One unit a burrow sends: its Unit::Kind, its health and its speed in
    // field diagonals per second.
    struct Dispatch {
        int kind;
        float hp;
        float speed;
    };
    // What one timer-out of the waves does: a unit sent or not, and the
    // timer that follows.
    struct WaveStep {
        bool sends;
        Dispatch unit;
        float timer;
    };

    TSpawner();

    bool load() override;
    bool place(Level* level, const FieldPos& pos) override;
    bool claimFields() override;
    bool releaseFields() override;
    void update(float dt) override;
    void draw(float alpha) override;
    int getType() override { return SPAWNER; }
    bool isWalkable() override { return true; }
    bool isFlat() override { return true; }

    // The tests on the 3x3 block centred on pos (fields off the board skipped).
    static bool isFreeOfAreaTowers(const Level& level, const FieldPos& pos);
    // False when a player field without a tulben field lies in the block.
    static bool isClearOfPlayer(const Level& level, const FieldPos& pos);
    static bool canColonise(const Level& level, const FieldPos& pos);
    static int countSpawnersAround(const Level& level, const FieldPos& pos);
    // Some field of the 5x5 block without its corners can be colonised.
    bool hasColonisableField() const;

    // Seconds to the next spreading test with that many burrows on the
    // board: on entering NORMAL, and each time the timer runs out without
    // spreading (a slower count of the other burrows).
    static float firstSpreadDelay(uint32_t spawnerCount, int generation);
    static float nextSpreadDelay(uint32_t spawnerCount, int generation);
    // One timer-out of the waves in NORMAL on (waveIndex, spawned, wave): the
    // next unit of the wave with its interval, or, once the wave is out, the
    // next row (the last one repeats) with its pause.
    static WaveStep stepWave(int& waveIndex, int& spawned, const SpawnerWave*& wave);
    // The unit number `spawned` of a panic, counting on from the wave that
    // was running when it began.
    static Dispatch panicUnit(const SpawnerWave& wave, int waveIndex, int spawned);
    // A crusade's unit for the player's building count, and the seconds
    // between two units of crusade number `crusade`.
    static Dispatch crusadeUnit(uint32_t playerBuildings);
    static float crusadeInterval(int crusade);

    int state = INIT;
    int waveIndex = 0;
    int spawned = 0;
    const SpawnerWave* wave = nullptr;
    float spreadTimer = 0.0f;
    int generation = 0;
    float overchargeTimer = 0.0f;
    Engine::Graphics::SpriteInstance overchargeSprite;

private:
    // The debug line of a state change, the sprite's first animation and
    // the new state.
    void enter(int next, const char* entry);
    void initStateSpawning();
    void initStateNormal();
    void initStateSpreading();
    void initStatePanic();
    void initStateOvercharge();
    void initStateFinished();
    void updateStateNormal(float dt);
    void updateStateSpreading();
    void updateStatePanic();
    void spawnCrusadeUnit();

    // Spreading: the random tries, then the scan of the 5x5 block; true
    // once a new burrow stands. colonise tries one field.
    bool spread();
    bool colonise(const FieldPos& pos);
    // After spreading, successful or not, with the cooldown running.
    void settle();
    // Spawns the unit on the burrow's field.
    void send(const Dispatch& unit);
    // The building on (0,0) has no health left.
    bool baseHasFallen() const;
};

} // namespace Game
