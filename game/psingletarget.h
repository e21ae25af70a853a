// PSingleTarget: the single-target tower's homing projectile. Holds one
// count on its target unit until it loses it (the target died) or is
// deleted; a lost projectile coasts on in its last direction, slowing by
// (1 - dt) each step, until it would move less than one unit in a step or
// has sunk below the ground.
#pragma once

#include "game/projectile.h"

namespace Game {

class Unit;

class PSingleTarget : public Projectile {
public:
    // target is never null; its refCount goes up by one.
    PSingleTarget(Unit* target, float damage, float speed);
    // Gives back the count on the target when it still holds one.
    ~PSingleTarget() override;

    void update(float dt) override;

    Unit* target = nullptr;

private:
    // The steps of update with and without a target.
    void home(float dt);
    void coast(float dt);
    // Gives back the count and forgets the target.
    void loseTarget();
};

} // namespace Game
