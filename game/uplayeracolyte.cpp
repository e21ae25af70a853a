#include "game/uplayeracolyte.h"

#include "game/collectible.h"
#include "game/level.h"
#include "game/particleemitter.h"

#include <algorithm>

namespace Game {

namespace {

// The animations: walking, and standing after a delivery.
constexpr int WALKING = 0;
constexpr int PAUSING = 1;
// Seconds it stands after a delivery.
constexpr float DELIVERY_PAUSE = 1.0f;

} // namespace

bool UPlayerAcolyte::init(Level* where, const FieldPos& field, const void*)
{
    level = where;
    position = level->fieldCentre(field);
    // The oldest unclaimed soul; with none left the acolyte stands where it
    // is and goes home in its first step.
    soul = level->claimCollectible();
    waypoint = soul ? soul->position : position;
    if (loadSprite("sprite/unit_player_acolyte.xml"))
        return true;
    // It never sets out: the soul waits for the next acolyte.
    releaseSoul();
    return false;
}

void UPlayerAcolyte::update(float dt)
{
    sprite.update(dt);
    if (!(health > 0.0f))
        return;
    if (pause > 0.0f) {
        pause -= dt;
        if (!(pause > 0.0f))
            sprite.setAnimation(WALKING);
        return;
    }
    const float step = dt * speed;
    if (!soul) {
        walkWithoutSoul(step);
        return;
    }
    if (step > (position - soul->position).length4()) {
        deliver();
        return;
    }
    walkTowardsWaypoint(step);
}

void UPlayerAcolyte::deliver()
{
    float value = 0.0f;
    if (!soul->rising) {
        soul->rising = true;
        value = soul->value;
    }
    level->resources = std::max(0.0f, level->resources + value);
    soul = nullptr;
    pause = DELIVERY_PAUSE;
    sprite.setAnimation(PAUSING);
    level->addParticleBurst(ParticleEmitter::RING, position, 0.5f, "sprite/particle_green.xml", 100.0f, 8.0f,
        200.0f, 250.0f, 1.0f);
}

void UPlayerAcolyte::walkWithoutSoul(float step)
{
    const FieldPos home(0, 0);
    if (baseStands() && level->unclaimedSouls > 0)
        soul = level->claimCollectible();
    // A count out of step with the list yields no soul: then home as well.
    waypoint = soul ? soul->position : level->fieldCentre(home);
    walkTowardsWaypoint(step);
    // Also right after a claim: on the base's field the acolyte is home,
    // and the soul it has just claimed waits for the next acolyte.
    if (level->fieldAt(position) == home) {
        health = 0.0f;
        releaseSoul();
    }
}

void UPlayerAcolyte::releaseSoul()
{
    level->releaseCollectible(soul);
    soul = nullptr;
}

} // namespace Game
