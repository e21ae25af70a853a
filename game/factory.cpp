/*
 * Maps a unit kind code or a building type code to a newly constructed object of the matching
 * class through a switch, and hands ownership to the caller; any other code yields null.
 */
#include "game/factory.h"

#include "game/tareaofeffect.h"
#include "game/tmine.h"
#include "game/tplayerbase.h"
#include "game/tsingletarget.h"
#include "game/tspawner.h"
#include "game/ttulbenfield.h"
#include "game/uenemyarmored.h"
#include "game/uenemyinfantry.h"
#include "game/uplayeracolyte.h"

namespace Game {

std::unique_ptr<Unit> makeUnit(int kind)
{
    switch (kind) {
    case Unit::ACOLYTE:
        return std::make_unique<UPlayerAcolyte>();
    case Unit::INFANTRY:
        return std::make_unique<UEnemyInfantry>();
    case Unit::ARMORED:
        return std::make_unique<UEnemyArmored>();
    // Level::spawnUnit logs an error and returns false on this null.
    default:
        return nullptr;
    }
}

std::unique_ptr<Turret> makeTurret(int type)
{
    switch (type) {
    case Turret::PLAYER_BASE:
        return std::make_unique<TPlayerBase>();
    case Turret::TULBEN_FIELD:
        return std::make_unique<TTulbenField>();
    case Turret::SINGLE_TARGET:
        return std::make_unique<TSingleTarget>();
    case Turret::AREA_OF_EFFECT:
        return std::make_unique<TAreaOfEffect>();
    case Turret::MINE:
        return std::make_unique<TMine>();
    case Turret::SPAWNER:
        return std::make_unique<TSpawner>();
    // No init or load happens here: the building has only its constructed values.
    default:
        return nullptr;
    }
}

} // namespace Game
