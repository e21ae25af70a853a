#include "game/collectible.h"

#include "engine/debug/log.h"

namespace Game {

namespace {

// After its first seconds a soul loses this much per second, down to here.
constexpr float DECAY_PER_SECOND = 0.1f;
constexpr float LEAST_VALUE = 0.1f;
// A delivered soul rises this fast and is gone above this height.
constexpr float RISING_SPEED = 128.0f;
constexpr float VANISHING_HEIGHT = 256.0f;

} // namespace

Collectible::Collectible() { }

Collectible::~Collectible() { }

bool Collectible::init(const Vec4& at, float worth)
{
    sprite = Engine::Graphics::SpriteInstance("sprite/collectible.xml");
    if (!sprite.sprite) {
        Log::error(LOG_HERE, "Nie udalo sie wczytac sprite");
        return false;
    }
    position = at;
    value = worth;
    return true;
}

void Collectible::update(float dt)
{
    sprite.update(dt);
    if (timer > 0.0f)
        timer -= dt;
    else if (value > LEAST_VALUE)
        value -= DECAY_PER_SECOND * dt;
    if (rising) {
        position.z += RISING_SPEED * dt;
        if (position.z > VANISHING_HEIGHT)
            alive = false;
    }
}

} // namespace Game
