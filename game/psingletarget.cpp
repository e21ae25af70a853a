#include "game/psingletarget.h"

#include "game/unit.h"

namespace Game {

PSingleTarget::PSingleTarget(Unit* target, float damage, float speed)
    : Projectile(Unit::DAMAGE_SINGLE, damage, speed)
    , target(target)
{
    if (target)
        ++target->refCount;
}

PSingleTarget::~PSingleTarget()
{
    if (target)
        --target->refCount;
}

void PSingleTarget::update(float dt) { sprite.update(dt); }

} // namespace Game
