#include "game/turret.h"

#include "engine/debug/log.h"
#include "game/level.h"
#include "game/unit.h"

namespace Game {

namespace {

// The catalogue, indexed by type: player base, tulben field, single-target
// tower, area tower, mine, burrow. Only the towers and the mine cost
// anything; a negative removal cost is a refund.
constexpr float BUILD_COST[Turret::TYPE_COUNT] = { 0.0f, 0.0f, 5.0f, 25.0f, 2.0f, 0.0f };
constexpr float UPGRADE_COST[Turret::TYPE_COUNT] = { 0.0f, 0.0f, 4.0f, 12.5f, 1.0f, 0.0f };
constexpr float REMOVE_COST[Turret::TYPE_COUNT] = { 0.0f, 0.0f, -2.5f, -12.5f, 10.0f, 0.0f };
// Upkeep per second of one step: the player base takes a step every three
// levels, the others one per level from level 0 (the mine's is an income).
constexpr float UPKEEP_PER_STEP[Turret::TYPE_COUNT] = { 0.005f, 0.0f, 0.01f, 0.05f, -0.1f, 0.0f };

bool isKnown(int type) { return type >= 0 && type < Turret::TYPE_COUNT; }

// Claims or releases the zone's fields, rows from dy = -reach and within a
// row from dx = -reach.
void walkZone(Turret& building, int reach, int owner, bool (*inZone)(int, int, int),
    bool (Turret::*act)(const FieldPos&, int))
{
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (inZone(building.upgradeLevel, dx, dy))
                (building.*act)(FieldPos(building.position.x + dx, building.position.y + dy), owner);
        }
    }
}

} // namespace

Turret::Turret(int maxUpgradeLevel)
    : maxUpgradeLevel(maxUpgradeLevel)
{
}

Turret::~Turret() { }

float Turret::getUpkeep() { return getUpkeepFor(getType(), upgradeLevel); }

float Turret::getBuildCost(int type) { return isKnown(type) ? BUILD_COST[type] : 0.0f; }

float Turret::getUpgradeCost(int type, int) { return isKnown(type) ? UPGRADE_COST[type] : 0.0f; }

float Turret::getRemoveCost(int type, int) { return isKnown(type) ? REMOVE_COST[type] : 0.0f; }

float Turret::getUpkeepFor(int type, int level)
{
    if (!isKnown(type))
        return 0.0f;
    const int steps = type == PLAYER_BASE ? level / 3 : level + 1;
    return static_cast<float>(steps) * UPKEEP_PER_STEP[type];
}

bool Turret::place(Level* where, const FieldPos& pos)
{
    level = where;
    position = pos;
    upgradeSprite = Engine::Graphics::SpriteInstance("sprite/upgrade.xml");
    return upgradeSprite.sprite != nullptr;
}

bool Turret::claimField(const FieldPos& pos, int owner)
{
    // A building that was never placed holds nothing and claims nothing.
    Field* field = level ? level->getField(pos) : nullptr;
    if (!field)
        return false;
    if (claimedFields.count(field))
        return true;
    const bool claimed = level->claimField(pos, owner);
    if (claimed)
        claimedFields.insert(field);
    return claimed;
}

bool Turret::releaseField(const FieldPos& pos, int owner)
{
    Field* field = level ? level->getField(pos) : nullptr;
    if (!field)
        return false;
    if (!claimedFields.count(field))
        return true;
    const bool released = level->releaseField(pos, owner);
    if (released)
        claimedFields.erase(field);
    return released;
}

Unit* Turret::setTarget(Unit* unit)
{
    if (target)
        --target->refCount;
    target = unit;
    if (target)
        ++target->refCount;
    return unit;
}

bool Turret::loadSprite(Engine::Graphics::SpriteInstance& instance, const char* file, const char* error)
{
    instance = Engine::Graphics::SpriteInstance(file);
    if (instance.sprite)
        return true;
    Log::error(LOG_HERE, "%s", error);
    return false;
}

bool Turret::placeLogged(Level* where, const FieldPos& pos)
{
    if (Turret::place(where, pos))
        return true;
    Log::error(LOG_HERE, "Nie udalo sie zainicjowac wiezy");
    return false;
}

bool Turret::claimOwnField(int owner)
{
    if (claimField(position, owner))
        return true;
    Log::error(LOG_HERE, "Nie udalo sie ustawic wlasciciela pola %d,%d", position.x, position.y);
    return false;
}

void Turret::releaseOwnField(int owner)
{
    if (target)
        setTarget(nullptr);
    releaseField(position, owner);
}

bool Turret::claimTowerZone(ZoneTest inZone)
{
    if (!claimOwnField(Owner::PLAYER))
        return false;
    claimZone(upgradeLevel + 1, Owner::PLAYER, inZone);
    return true;
}

void Turret::releaseTowerZone(ZoneTest inZone)
{
    setTarget(nullptr);
    releaseZone(upgradeLevel + 1, Owner::PLAYER, inZone);
}

void Turret::claimZone(int reach, int owner, ZoneTest inZone)
{
    walkZone(*this, reach, owner, inZone, &Turret::claimField);
}

void Turret::releaseZone(int reach, int owner, ZoneTest inZone)
{
    walkZone(*this, reach, owner, inZone, &Turret::releaseField);
}

} // namespace Game
