// UEnemyInfantry: the light enemy (a rabbit). Walks the cheapest path to the
// base, circles inside tulben fields that still bear tulbens, turns towards
// them with the "enemies prefer tulbens" rule, and wanders diagonally once
// the base has fallen. Takes more damage from mines.
//
// The light enemies shuffle the neighbours they consider with a generator of
// their own (Park and Miller's minimal standard), seeded once at start-up
// with the time; no other code draws from it. Created, owned and deleted by
// the level like every unit (unit.h); the shared step is in uenemy.h.
#pragma once

#include "game/uenemy.h"

#include <cstdint>

namespace Game {

class UEnemyInfantry : public UEnemy {
public:
    bool init(Level* level, const FieldPos& field, const void* extra) override;
    Kind getKind() override { return INFANTRY; }

    // Test seam: reseeds the light enemies' own generator with the seed
    // modulo 2147483647 (0 becomes 1).
    static void seedShuffle(uint32_t seed);
    // Puts the four fields in a uniformly random order drawn from that
    // generator (Fisher and Yates, from the last place down).
    static void shuffle(FieldPos (&fields)[4]);

    // Seconds the unit still stands still.
    float pause = 0.0f;

protected:
    float& standingTimer() override { return pause; }
    void chooseWaypoint(const FieldPos& current, const Vec4& offset) override;

private:
    // The field after current once the base has fallen: one diagonal step
    // by two draws of the game's generator (y first), kept on the board.
    FieldPos wanderFrom(const FieldPos& current) const;
    // With the preference rule: a neighbour of current bearing tulbens, in
    // shuffled order; false when none does.
    bool tulbenNextTo(const FieldPos& current, FieldPos& out) const;
};

} // namespace Game
