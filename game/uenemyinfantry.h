// UEnemyInfantry: the light enemy (a rabbit). Walks the cheapest path to the
// base, circles inside tulben fields that still bear tulbens, turns towards
// them with the "enemies prefer tulbens" rule, and wanders diagonally once
// the base has fallen. Takes more damage from mines.
//
// The light enemies shuffle the neighbours they consider with a generator of
// their own (Park and Miller's minimal standard), seeded once at start-up
// with the time; no other code draws from it.
#pragma once

#include "game/unit.h"

#include <cstdint>

namespace Game {

class UEnemyInfantry : public Unit {
public:
    bool init(Level* level, const FieldPos& field, const void* extra) override;
    void update(float dt) override;
    void hit(int damageKind, float damage) override;
    Kind getKind() override { return INFANTRY; }

    // Test seam: reseeds the light enemies' own generator (0 becomes 1).
    static void seedShuffle(uint32_t seed);

    // Seconds the unit still stands still.
    float pause = 0.0f;
};

} // namespace Game
