// UEnemy: what the light and the armoured enemy (uenemyinfantry.h,
// uenemyarmored.h) have in common: the step along the cheapest path to the
// base, dying on the base's field, the standing timer, the random point in
// a field every new waypoint is, and the hits with their factors, red
// flashes and souls.
//
// Each class adds its standing timer and its choice of the next field;
// everything else of update and hit is here, in the order the step is
// observable in (the sprite, the hit tint, the base, the timer, the choice
// or the walk). Created, owned and deleted like every unit by the level
// (unit.h). No renderer: the simulation runs without a window.
#pragma once

#include "game/unit.h"

namespace Game {

class UEnemy : public Unit {
public:
    void update(float dt) override;
    void hit(int damageKind, float damage) override;

protected:
    // The seconds the enemy still stands still; while above 0 the step only
    // runs it down.
    virtual float& standingTimer() = 0;
    // The choice of the next waypoint once the last one is reached, from the
    // field the enemy stands on; offset is the random displacement from the
    // chosen field's centre, drawn before the choice.
    virtual void chooseWaypoint(const FieldPos& current, const Vec4& offset) = 0;
    // The waypoint becomes the centre of the field plus the offset.
    void aimAt(const FieldPos& field, const Vec4& offset);

private:
    // Two fractions of the game's generator, x then y, spread over 0.45 of
    // a field round its centre.
    Vec4 randomOffset() const;
    // On the base's field: the enemy is spent, and with loss of health the
    // building there loses one point.
    void reachBase();
    // Towards the waypoint, unless a building that cannot be walked on
    // stands under it: then the enemy stops and chooses anew next step.
    void walk(float step);
};

} // namespace Game
