#include "game/uplayeracolyte.h"

#include "game/collectible.h"
#include "game/level.h"

namespace Game {

bool UPlayerAcolyte::init(Level* where, const FieldPos& field, const void*)
{
    level = where;
    position = level->fieldCentre(field);
    // The oldest unclaimed soul; with none left the acolyte stands where it
    // is and goes home in its first step.
    soul = level->claimCollectible();
    waypoint = soul ? soul->position : position;
    return loadSprite("sprite/unit_player_acolyte.xml");
}

void UPlayerAcolyte::update(float dt) { sprite.update(dt); }

} // namespace Game
