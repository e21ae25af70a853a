#include "game/unit.h"

#include "engine/debug/log.h"
#include "game/level.h"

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

} // namespace Game
