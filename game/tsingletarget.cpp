#include "game/tsingletarget.h"

#include "game/level.h"

#include <cstdlib>

namespace Game {

namespace {

// Range in field diagonals and seconds between shots, by upgrade level;
// any other level takes those of level 0.
constexpr float RANGE[] = { 1.5f, 1.75f, 1.875f, 2.0f };
constexpr float INTERVAL[] = { 1.5f, 1.2f, 1.05f, 0.9f };
constexpr int LEVELS = sizeof RANGE / sizeof RANGE[0];

int tableIndex(int level) { return level >= 0 && level < LEVELS ? level : 0; }

// The diamond |dx| + |dy| <= level / 2 + 1: the plus of five fields at
// levels 0 and 1, thirteen fields at 2 and 3.
bool inDiamond(int level, int dx, int dy) { return std::abs(dx) + std::abs(dy) <= level / 2 + 1; }

} // namespace

TSingleTarget::TSingleTarget()
    : Turret(3)
{
}

TSingleTarget::~TSingleTarget() { }

bool TSingleTarget::load()
{
    if (!loadSprite(sprite, "sprite/turret_single.xml", "Nie udalo sie wczytac sprite")
        || !loadSprite(projectileSprite, "sprite/projectile.xml", "Nie udalo sie wczytac sprite pocisku"))
        return false;
    // The timer stays at 0: a new tower may fire in its first step.
    return true;
}

bool TSingleTarget::place(Level* where, const FieldPos& pos) { return placeLogged(where, pos); }

bool TSingleTarget::claimFields() { return claimTowerZone(inDiamond); }

bool TSingleTarget::releaseFields()
{
    releaseTowerZone(inDiamond);
    return true;
}

void TSingleTarget::update(float dt)
{
    sprite.update(dt);
    upgradeSprite.update(dt);
}

float TSingleTarget::getRange()
{
    return level ? RANGE[tableIndex(upgradeLevel)] * level->getFieldDiagonal() : 0.0f;
}

float TSingleTarget::getInterval() { return INTERVAL[tableIndex(upgradeLevel)]; }

} // namespace Game
