// PSingleTarget: the single-target tower's homing projectile. Holds one
// count on its target unit until it loses it (the target died) or is
// deleted; a lost projectile coasts on, slowing, until it fades.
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
};

} // namespace Game
