#include "game/ttulbenfield.h"

#include "game/level.h"
#include "game/rules.h"

namespace Game {

namespace {

// Seconds a stage takes to grow into the next, by stage (0 to 6).
constexpr float GROWTH_INTERVAL[] = { 10.0f, 11.0f, 13.0f, 16.0f, 20.0f, 25.0f, 31.0f };
constexpr int STAGES = sizeof GROWTH_INTERVAL / sizeof GROWTH_INTERVAL[0];
// Seconds an eater takes to eat one stage.
constexpr float EATING_INTERVAL = 1.0f;
// How fast a player unit eats, against an enemy's 1.
constexpr float TRAMPLING_RATE = 0.25f;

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

void TTulbenField::update(float dt)
{
    sprite.update(dt);
    if (eaten)
        feed(dt);
    else
        grow(dt);
}

void TTulbenField::grow(float dt)
{
    timer -= dt;
    if (!(timer > 0.0f)) {
        // The interval of the stage it leaves.
        timer = getInterval();
        if (upgradeLevel < maxUpgradeLevel) {
            ++upgradeLevel;
            claimFields();
        }
        sprite.setAnimation(upgradeLevel);
    }
    if (!level->isUnitOnField(position))
        return;
    int enemies = 0;
    int players = 0;
    level->countUnitsOnField(position, enemies, players);
    if (enemies > 0 || (hasRule(Rule::TRAMPLING) && players > 0)) {
        eaten = true;
        timer = EATING_INTERVAL;
    }
}

void TTulbenField::feed(float dt)
{
    int enemies = 0;
    int players = 0;
    level->countUnitsOnField(position, enemies, players);
    if (!hasRule(Rule::TRAMPLING))
        players = 0;
    if (enemies + players == 0) {
        // Growth starts over with a whole interval of the current stage.
        eaten = false;
        timer = getInterval();
        return;
    }
    timer -= dt * static_cast<float>(enemies) + TRAMPLING_RATE * dt * static_cast<float>(players);
    if (timer > 0.0f)
        return;
    timer = EATING_INTERVAL;
    if (upgradeLevel > 0) {
        --upgradeLevel;
        claimFields();
    }
    sprite.setAnimation(upgradeLevel);
}

float TTulbenField::getInterval()
{
    if (eaten)
        return EATING_INTERVAL;
    // Stages 1 to 6 have their own; any other stage takes that of stage 0.
    return upgradeLevel > 0 && upgradeLevel < STAGES ? GROWTH_INTERVAL[upgradeLevel] : GROWTH_INTERVAL[0];
}

} // namespace Game
