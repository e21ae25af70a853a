#include "game/ttulbenfield.h"

#include "game/level.h"

namespace Game {

namespace {

// Seconds a stage takes to grow into the next, by stage (0 to 6).
constexpr float GROWTH_INTERVAL[] = { 10.0f, 11.0f, 13.0f, 16.0f, 20.0f, 25.0f, 31.0f };
constexpr int STAGES = sizeof GROWTH_INTERVAL / sizeof GROWTH_INTERVAL[0];
// Seconds an eater takes to eat one stage.
constexpr float EATING_INTERVAL = 1.0f;

} // namespace

TTulbenField::TTulbenField()
    : Turret(6)
{
}

bool TTulbenField::load()
{
    if (!loadSprite(sprite, "sprite/turret_farm.xml", "Nie udalo sie wczytac sprite wiezy"))
        return false;
    timer = getInterval();
    return true;
}

bool TTulbenField::place(Level* where, const FieldPos& pos)
{
    if (!placeLogged(where, pos))
        return false;
    timer = getInterval();
    return true;
}

bool TTulbenField::claimFields() { return claimOwnField(Owner::PLAYER); }

bool TTulbenField::releaseFields()
{
    releaseOwnField(Owner::PLAYER);
    return true;
}

void TTulbenField::update(float dt) { sprite.update(dt); }

float TTulbenField::getInterval()
{
    if (eaten)
        return EATING_INTERVAL;
    // Stages 1 to 6 have their own; any other stage takes that of stage 0.
    return upgradeLevel > 0 && upgradeLevel < STAGES ? GROWTH_INTERVAL[upgradeLevel] : GROWTH_INTERVAL[0];
}

} // namespace Game
