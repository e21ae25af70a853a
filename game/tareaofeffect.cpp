/*
 * Builds the area tower from its Kind table, and on load sets its timer to a whole interval. Each
 * shot it makes is a PAreaOfEffect aimed at the target's position, with half the tower's range as
 * its radius and the tower's level.
 */
#include "game/tareaofeffect.h"

#include "game/pareaofeffect.h"
#include "game/unit.h"

namespace Game {

// Launched from the frame's point "from" above the field centre; no shot
// animation.
const Tower::Kind TAreaOfEffect::KIND = {
    "sprite/turret_aoe.xml",
    { 1.5f, 1.75f, 2.25f, 3.0f },
    { 2.5f, 2.0f, 1.75f, 1.6f },
    wholeSquare,
    0.5f,
    0.25f,
    0.75f,
    1.0f,
    nullptr,
};

TAreaOfEffect::TAreaOfEffect()
    : Tower(KIND)
{
}

TAreaOfEffect::~TAreaOfEffect() { }

bool TAreaOfEffect::load()
{
    if (!Tower::load())
        return false;
    // The timer starts at a whole interval rather than at whatever Tower::load left in it.
    timer = getInterval();
    return true;
}

Projectile* TAreaOfEffect::makeProjectile(Unit& target, float speed, float damage)
{
    // The radius is half the current range, so a range of 3 gives a blast radius of 1.5; the shot
    // also takes the tower's level.
    PAreaOfEffect* shot = new PAreaOfEffect(target.position, getRange() * 0.5f, damage, speed);
    shot->level = level;
    return shot;
}

} // namespace Game
