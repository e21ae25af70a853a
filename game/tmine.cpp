#include "game/tmine.h"

#include "game/level.h"
#include "game/particleemitter.h"
#include "game/unit.h"

#include <string>

namespace Game {

namespace {

// The cooldown after going off, by upgrade level (0 to 4).
constexpr float COOLDOWN[] = { 5.0f, 4.75f, 4.25f, 3.5f, 2.5f };
constexpr int LEVELS = sizeof COOLDOWN / sizeof COOLDOWN[0];
// What every enemy in range takes when the mine goes off.
constexpr float BLAST_DAMAGE = 2.0f;
// How soon a mine with too few enemies in range looks again.
constexpr float RETRY_DELAY = 0.1f;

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
    // Room for the largest crowd a mine watches without going off (one per
    // level at the top level), so that watching never allocates.
    inRange.reserve(LEVELS);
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
    const Vec4 centre = level->fieldCentre(position);
    sprite.update(dt);
    upgradeSprite.update(dt);
    if (timer > 0.0f) {
        timer -= dt;
        if (!armed && sprite.finished)
            sprite.setAnimation(std::string("cooldown"));
        return;
    }
    armed = true;
    sprite.setAnimation(0);
    if (!level->unitsInRange(centre, getRange(), inRange))
        return;
    // A mine of level n needs n + 1 enemies.
    if (static_cast<int>(inRange.size()) <= upgradeLevel) {
        timer = RETRY_DELAY;
        return;
    }
    goOff(centre);
}

void TMine::goOff(const Vec4& centre)
{
    armed = false;
    for (Unit* unit : inRange)
        unit->hit(Unit::DAMAGE_MINE, BLAST_DAMAGE);
    timer += getInterval();
    sprite.setAnimation(std::string("shooting"));
    const float range = getRange();
    level->addParticleBurst(ParticleEmitter::RING, centre, 0.5f, "sprite/particle_red.xml", 200.0f,
        range * 0.5f, 192.0f, 256.0f, 0.5f);
    // The green ring lasts the whole cooldown, while the mine yields.
    level->addParticleBurst(ParticleEmitter::RING, centre, timer, "sprite/particle_green.xml", 10.0f,
        range * 0.25f, 192.0f, 256.0f, 0.5f);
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
