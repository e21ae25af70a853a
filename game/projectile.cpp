/*
 * Shared parts of the projectiles: the constructor stores the damage kind, the damage and the
 * speed, load sets the common sprite, and facingOnScreen maps a flight direction to a sprite
 * direction.
 */
#include "game/projectile.h"

#include "engine/graphics/sprite.h"

#include <algorithm>
#include <cmath>

namespace Game {

namespace {
constexpr float DEGREES_PER_RADIAN = 57.29577951308232f;
}

Projectile::Projectile(int damageKind, float damage, float speed)
    : speed(speed)
    , damageKind(damageKind)
    , damage(damage)
{
}

Projectile::~Projectile() { }

bool Projectile::load()
{
    sprite = Engine::Graphics::SpriteInstance("sprite/projectile.xml");
    return sprite.sprite != nullptr;
}

int Projectile::facingOnScreen(const Mat4& view, const Vec4& direction)
{
    // In view space x is screen right and y screen up.
    const Vec4 v = Vec4::normalise4(view * direction);
    // A direction that vanishes in view space has no facing, so the caller keeps the current one.
    if (v == Vec4())
        return -1;
    // The clamp keeps rounding outside [-1, 1] from making acos fail. Pointing right (x > 0)
    // mirrors to 360 - 90 = 270.
    const float fromUp = std::acos(std::clamp(v.y, -1.0f, 1.0f)) * DEGREES_PER_RADIAN;
    const float angle = v.x > 0.0f ? 360.0f - fromUp : fromUp;
    return Engine::Graphics::Sprite::directionFromAngle(Engine::Graphics::Direction::UP, angle);
}

} // namespace Game
