#include "game/tareaofeffect.h"

#include "game/level.h"

namespace Game {

namespace {

// Range in field diagonals and seconds between shots, by upgrade level;
// any other level takes those of level 0.
constexpr float RANGE[] = { 1.5f, 1.75f, 2.25f, 3.0f };
constexpr float INTERVAL[] = { 2.5f, 2.0f, 1.75f, 1.6f };
constexpr int LEVELS = sizeof RANGE / sizeof RANGE[0];

int tableIndex(int level) { return level >= 0 && level < LEVELS ? level : 0; }

} // namespace

TAreaOfEffect::TAreaOfEffect()
    : Turret(3)
{
}

TAreaOfEffect::~TAreaOfEffect() { }

bool TAreaOfEffect::load()
{
    if (!loadSprite(sprite, "sprite/turret_aoe.xml", "Nie udalo sie wczytac sprite")
        || !loadSprite(projectileSprite, "sprite/projectile.xml", "Nie udalo sie wczytac sprite pocisku"))
        return false;
    // A new area tower fires its first shot one interval after it was built.
    timer = getInterval();
    return true;
}

bool TAreaOfEffect::place(Level* where, const FieldPos& pos) { return placeLogged(where, pos); }

bool TAreaOfEffect::claimFields() { return claimTowerZone(wholeSquare); }

bool TAreaOfEffect::releaseFields()
{
    releaseTowerZone(wholeSquare);
    return true;
}

void TAreaOfEffect::update(float dt)
{
    sprite.update(dt);
    upgradeSprite.update(dt);
}

float TAreaOfEffect::getRange()
{
    return level ? RANGE[tableIndex(upgradeLevel)] * level->getFieldDiagonal() : 0.0f;
}

float TAreaOfEffect::getInterval() { return INTERVAL[tableIndex(upgradeLevel)]; }

} // namespace Game
