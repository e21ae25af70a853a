// UEnemyArmored: the armoured enemy (a crusader rabbit). Walks the cheapest
// path to the base and, from its fifth field on, rests a little longer after
// every other field; never stops on tulben fields (it still eats while it
// crosses one). Takes more damage from single-target shots, less from areas.
#pragma once

#include "game/unit.h"

namespace Game {

class UEnemyArmored : public Unit {
public:
    bool init(Level* level, const FieldPos& field, const void* extra) override;
    void update(float dt) override;
    void hit(int damageKind, float damage) override;
    Kind getKind() override { return ARMORED; }

    // The rest before waypoint n (counted from 0), in seconds.
    static float restBefore(int n);

    // Waypoints chosen so far.
    int fieldsWalked = 0;
    // Seconds the unit still stands still.
    float rest = 0.0f;
};

} // namespace Game
