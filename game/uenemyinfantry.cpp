#include "game/uenemyinfantry.h"

namespace Game {

bool UEnemyInfantry::init(Level* where, const FieldPos& field, const void*)
{
    return initAt(where, field, "sprite/unit_enemy_infantry.xml");
}

void UEnemyInfantry::update(float dt) { sprite.update(dt); }

void UEnemyInfantry::hit(int, float) { }

} // namespace Game
