#include "game/tmine.h"

#include "game/level.h"

#include <string>

namespace Game {

namespace {

// The cooldown after going off, by upgrade level (0 to 4).
constexpr float COOLDOWN[] = { 5.0f, 4.75f, 4.25f, 3.5f, 2.5f };
constexpr int LEVELS = sizeof COOLDOWN / sizeof COOLDOWN[0];

} // namespace

TMine::TMine()
    : Turret(4)
{
}

bool TMine::load()
{
    if (!loadSprite(sprite, "sprite/turret_mine.xml", "Nie udalo sie wczytac sprite"))
        return false;
    // A new mine waits a whole interval before it can go off.
    timer = getInterval();
    sprite.setAnimation(std::string("cooldown"));
    return true;
}

bool TMine::place(Level* where, const FieldPos& pos) { return placeLogged(where, pos); }

bool TMine::claimFields() { return claimOwnField(Owner::PLAYER); }

bool TMine::releaseFields()
{
    releaseOwnField(Owner::PLAYER);
    return true;
}

void TMine::update(float dt)
{
    sprite.update(dt);
    upgradeSprite.update(dt);
}

float TMine::getUpkeep()
{
    // Only a mine that has gone off yields, until it is armed again.
    return armed ? 0.0f : getUpkeepFor(MINE, upgradeLevel);
}

float TMine::getRange()
{
    if (!level)
        return 0.0f;
    return static_cast<float>(level->getFieldWidth() + level->getFieldHeight()) * 0.25f;
}

float TMine::getInterval()
{
    return upgradeLevel > 0 && upgradeLevel < LEVELS ? COOLDOWN[upgradeLevel] : COOLDOWN[0];
}

} // namespace Game
