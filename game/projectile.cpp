#include "game/projectile.h"

namespace Game {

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

} // namespace Game
