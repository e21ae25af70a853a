#include "game/particle.h"

namespace Game {

namespace {

// World units per second squared, pulling down the z axis.
constexpr float GRAVITY = 128.0f;
// What a bounce keeps of the downward speed and of the remaining life.
constexpr float BOUNCE_SPEED = 0.8f;
constexpr float BOUNCE_LIFE = 0.75f;

} // namespace

void Particle::update(float dt)
{
    if (!(life > 0.0f))
        return;
    life -= dt;
    position += velocity * dt;
    velocity.z -= GRAVITY * dt;
    if (position.z <= 0.0f && velocity.z < 0.0f) {
        velocity.z = -BOUNCE_SPEED * velocity.z;
        life *= BOUNCE_LIFE;
    }
}

} // namespace Game
