#include "game/tspawner.h"

#include "engine/debug/log.h"
#include "game/level.h"

namespace Game {

namespace {

// The four fields a burrow holds round its own, in the order of its claims.
constexpr int NEIGHBOURS[4][2] = { { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } };

// Whether test(field) holds for some field of the 3x3 block centred on pos;
// fields off the board are skipped.
template <class Test> bool anyAround(const Level& level, const FieldPos& pos, Test test)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const Field* field = level.getField(FieldPos(pos.x + dx, pos.y + dy));
            if (field && test(*field))
                return true;
        }
    }
    return false;
}

bool holds(const Field& field, int type) { return field.building && field.building->getType() == type; }

} // namespace

TSpawner::TSpawner()
    : Turret(0)
{
}

bool TSpawner::load()
{
    if (sprite.sprite)
        Log::error(LOG_HERE, "%p: already init'ed", static_cast<void*>(this));
    if (!loadSprite(sprite, "sprite/turret_spawner.xml", "Nie udalo sie wczytac sprite")
        || !loadSprite(overchargeSprite, "sprite/turret_spawner_overcharge.xml",
            "Nie udalo sie wczytac sprite (overcharge)"))
        return false;
    state = INIT;
    return true;
}

bool TSpawner::place(Level* where, const FieldPos& pos) { return placeLogged(where, pos); }

bool TSpawner::claimFields()
{
    if (!claimOwnField(Owner::ENEMY))
        return false;
    // A neighbour of the player stays the player's.
    for (const auto& offset : NEIGHBOURS)
        claimField(FieldPos(position.x + offset[0], position.y + offset[1]), Owner::ENEMY);
    return true;
}

bool TSpawner::releaseFields()
{
    // A burrow taken back before it ever held its field gives nothing back.
    if (!level || claimedFields.empty())
        return true;
    // Straight on the level: each of the five enemy fields loses one claim,
    // whether or not this burrow's own claim on it had succeeded.
    level->releaseField(position, Owner::ENEMY);
    for (const auto& offset : NEIGHBOURS)
        level->releaseField(FieldPos(position.x + offset[0], position.y + offset[1]), Owner::ENEMY);
    claimedFields.clear();
    return true;
}

void TSpawner::update(float dt)
{
    sprite.update(dt);
    overchargeSprite.update(dt);
}

bool TSpawner::isFreeOfAreaTowers(const Level& level, const FieldPos& pos)
{
    return !anyAround(level, pos, [](const Field& field) { return holds(field, AREA_OF_EFFECT); });
}

bool TSpawner::isClearOfPlayer(const Level& level, const FieldPos& pos)
{
    return !anyAround(level, pos,
        [](const Field& field) { return field.owner == Owner::PLAYER && !holds(field, TULBEN_FIELD); });
}

bool TSpawner::canColonise(const Level& level, const FieldPos& pos)
{
    const Field* field = level.getField(pos);
    return field && (!field->building || holds(*field, TULBEN_FIELD)) && isClearOfPlayer(level, pos);
}

int TSpawner::countSpawnersAround(const Level& level, const FieldPos& pos)
{
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const Field* field = level.getField(FieldPos(pos.x + dx, pos.y + dy));
            if ((dx != 0 || dy != 0) && field && holds(*field, SPAWNER))
                ++count;
        }
    }
    return count;
}

bool TSpawner::hasColonisableField() const
{
    if (!level)
        return false;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const bool corner = (dx == -2 || dx == 2) && (dy == -2 || dy == 2);
            if (!corner && canColonise(*level, FieldPos(position.x + dx, position.y + dy)))
                return true;
        }
    }
    return false;
}

} // namespace Game
