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

PSingleTarget::~PSingleTarget() { loseTarget(); }

void PSingleTarget::update(float dt)
{
    sprite.update(dt);
    if (target)
        home(dt);
    else
        coast(dt);
}

void PSingleTarget::home(float dt)
{
    if (!(target->health > 0.0f)) {
        // Stops homing without moving; coasts from the next step on.
        loseTarget();
        return;
    }
    const Vec4 towards = target->position - position;
    const float distance = towards.length4();
    // On the target itself the last direction stays.
    if (distance > 0.0f)
        direction = Vec4::normalise4(towards);
    const float travel = speed * dt;
    if (travel > distance) {
        // The count on the target goes back when the level deletes the shot.
        target->hit(damageKind, damage);
        alive = false;
        return;
    }
    position += direction * travel;
}

void PSingleTarget::coast(float dt)
{
    speed -= speed * dt;
    if (speed * dt < 1.0f || position.z < 0.0f)
        alive = false;
    position += direction * (speed * dt);
}

void PSingleTarget::loseTarget()
{
    if (!target)
        return;
    --target->refCount;
    target = nullptr;
}

} // namespace Game
