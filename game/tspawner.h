// TSpawner: the enemy burrow. Owns its field and the four orthogonal
// neighbours for the enemy, sends waves of light and armoured units from the
// fifty-row wave table (spawnerwave.h), colonises nearby fields with new
// burrows, panics when an area tower stands next to it or its health runs
// low, and launches crusades after a long run of waves in a crowd of burrows.
// A state machine driven by update; every state change writes a debug line.
// Placed by the level (the first at the start of a game, new ones while none
// is left) and by other burrows.
#pragma once

#include "game/turret.h"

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

    int state = INIT;
    int waveIndex = 0;
    int spawned = 0;
    const SpawnerWave* wave = nullptr;
    float spreadTimer = 0.0f;
    int generation = 0;
    float overchargeTimer = 0.0f;
    Engine::Graphics::SpriteInstance overchargeSprite;

private:
    void initStateSpawning();
    void initStateNormal();
    void initStateSpreading();
    void initStatePanic();
    void initStateOvercharge();
    void initStateFinished();
    void updateStateNormal(float dt);
    void updateStateSpreading(float dt);
    void updateStatePanic(float dt);
    void spawnCrusadeUnit();
};

} // namespace Game
