#include "game/tsingletarget.h"

#include "game/psingletarget.h"

#include <cstdlib>

namespace Game {

namespace {

// The diamond |dx| + |dy| <= level / 2 + 1: the plus of five fields at
// levels 0 and 1, thirteen fields at 2 and 3.
bool inDiamond(int level, int dx, int dy) { return std::abs(dx) + std::abs(dy) <= level / 2 + 1; }

} // namespace

// Launched from the frame's point "from" below the field centre; a new
// tower may fire in its first step (its timer stays at 0).
const Tower::Kind TSingleTarget::KIND = {
    "sprite/turret_single.xml",
    { 1.5f, 1.75f, 1.875f, 2.0f },
    { 1.5f, 1.2f, 1.05f, 0.9f },
    inDiamond,
    1.0f,
    0.2f,
    1.0f,
    -1.0f,
    "shooting",
};

TSingleTarget::TSingleTarget()
    : Tower(KIND)
{
}

TSingleTarget::~TSingleTarget() { }

Projectile* TSingleTarget::makeProjectile(Unit& target, float speed, float damage)
{
    return new PSingleTarget(&target, damage, speed);
}

} // namespace Game
