// UEnemyArmored: the armoured enemy (a crusader rabbit). Walks the cheapest
// path to the base and, from its fifth field on, rests a little longer after
// every other field; never stops on tulben fields (it still eats while it
// crosses one). Takes more damage from single-target shots, less from areas.
// Once the base has fallen it keeps to its own field.
//
// Created, owned and deleted by the level like every unit (unit.h); the
// shared step is in uenemy.h.
#pragma once

#include "game/uenemy.h"

namespace Game {

class UEnemyArmored : public UEnemy {
public:
    bool init(Level* level, const FieldPos& field, const void* extra) override;
    Kind getKind() override { return ARMORED; }

    // The rest before walking to waypoint n (counted from 0), in seconds:
    // none for the first four, then 0.25 s more every two fields up to
    // 2.5 s.
    static float restBefore(int n);

    // Waypoints chosen so far.
    int fieldsWalked = 0;
    // Seconds the unit still stands still.
    float rest = 0.0f;

protected:
    float& standingTimer() override { return rest; }
    void chooseWaypoint(const FieldPos& current, const Vec4& offset) override;
};

} // namespace Game
