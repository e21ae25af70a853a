#include "game/pareaofeffect.h"

#include "game/unit.h"

namespace Game {

PAreaOfEffect::PAreaOfEffect(const Vec4& targetPoint, float radius, float damage, float speed)
    : Projectile(Unit::DAMAGE_AREA, damage, speed)
    , targetPoint(targetPoint)
    , radius(radius)
{
}

void PAreaOfEffect::update(float dt) { sprite.update(dt); }

} // namespace Game
