#include "game/uenemyarmored.h"

namespace Game {

bool UEnemyArmored::init(Level* where, const FieldPos& field, const void*)
{
    return initAt(where, field, "sprite/unit_enemy_armored.xml");
}

void UEnemyArmored::update(float dt) { sprite.update(dt); }

void UEnemyArmored::hit(int, float) { }

} // namespace Game
