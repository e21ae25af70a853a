/*
 * Shared steps of the unit kinds: init (through initAt or a kind's own steps) sets level and
 * position before loadSprite, and baseStands and walkTowardsWaypoint dereference that level and
 * read waypoint, so they need init to have run first.
 */
#include "game/unit.h"

#include "engine/debug/log.h"
#include "game/level.h"
#include "game/turret.h"

namespace Game {

Unit::Unit() { }

Unit::~Unit() { }

bool Unit::initAt(Level* where, const FieldPos& field, const char* spriteFile)
{
    level = where;
    position = level->fieldCentre(field);
    waypoint = position;
    return loadSprite(spriteFile);
}

bool Unit::loadSprite(const char* spriteFile)
{
    sprite = Engine::Graphics::SpriteInstance(spriteFile);
    if (sprite.sprite)
        return true;
    Log::error(LOG_HERE, "Nie udalo sie wczytac sprite");
    return false;
}

bool Unit::baseStands() const
{
    // Field (0,0) is taken as the base's; a missing field, or a field with no building on it,
    // reads as fallen.
    const Field* field = level->getField(FieldPos(0, 0));
    return field && field->building && field->building->health > 0.0f;
}

void Unit::walkTowardsWaypoint(float step)
{
    // The unit vector of a zero-length way is the zero vector.
    position += Vec4::normalise4(waypoint - position) * step;
}

} // namespace Game
