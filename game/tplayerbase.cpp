#include "game/tplayerbase.h"

#include "game/level.h"
#include "game/particleemitter.h"
#include "game/unit.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace Game {

namespace {

// The share of the board (owned fields without tulben fields) below which
// the base stays at each level; from the last one on it is at level 5.
constexpr float LEVEL_SHARES[] = { 0.3f, 0.55f, 0.75f, 0.9f, 0.95f };

// Seconds between two tear-downs once the base has fallen.
constexpr float TEARDOWN_INTERVAL = 0.5f;

// The half-width of the zone at a level: 3x3, then 5x5 from level 3.
int zoneReach(int level) { return level < 3 ? 1 : 2; }

// The widest zone a base ever claims.
constexpr int WIDEST_REACH = 2;

bool isTowerOrMine(int type)
{
    return type == Turret::SINGLE_TARGET || type == Turret::AREA_OF_EFFECT || type == Turret::MINE;
}

} // namespace

TPlayerBase::TPlayerBase()
    : Turret(5)
{
}

int TPlayerBase::levelForShare(float share)
{
    int level = 0;
    for (float limit : LEVEL_SHARES) {
        if (share < limit)
            return level;
        ++level;
    }
    return level;
}

bool TPlayerBase::load()
{
    if (!loadSprite(sprite, "sprite/base.xml", "Nie udalo sie wczytac sprite"))
        return false;
    timer = getInterval();
    return true;
}

bool TPlayerBase::place(Level* where, const FieldPos& pos) { return placeLogged(where, pos); }

float TPlayerBase::getInterval() { return 10.0f - static_cast<float>(upgradeLevel); }

float TPlayerBase::getUpkeep()
{
    // At level 0 the base gives back exactly what the owned fields cost.
    if (upgradeLevel <= 0)
        return level ? -level->getFieldIncome() : 0.0f;
    return getUpkeepFor(PLAYER_BASE, upgradeLevel);
}

bool TPlayerBase::claimFields()
{
    // Whatever an earlier, larger zone held is given back first.
    releaseZone(WIDEST_REACH, Owner::PLAYER, wholeSquare);
    if (!claimOwnField(Owner::PLAYER))
        return false;
    claimZone(zoneReach(upgradeLevel), Owner::PLAYER, wholeSquare);
    return true;
}

bool TPlayerBase::releaseFields()
{
    releaseZone(zoneReach(upgradeLevel), Owner::PLAYER, wholeSquare);
    return true;
}

void TPlayerBase::update(float dt)
{
    sprite.update(dt);
    upgradeSprite.update(dt);
    if (!level)
        return;
    if (health > 0.0f) {
        grow();
        sendAcolytes(dt);
        return;
    }
    if (level->playerBuildingCount > 1) {
        timer -= dt;
        if (!(timer > 0.0f)) {
            timer = TEARDOWN_INTERVAL;
            if (tearDownNearest())
                return;
        }
    }
    // Nothing left to tear down: the fallen base shrinks back to its 3x3.
    if (upgradeLevel != 0) {
        upgradeLevel = 0;
        claimFields();
        sprite.setAnimation(std::string("0"));
    }
}

void TPlayerBase::grow()
{
    const int64_t owned = static_cast<int64_t>(level->playerFieldCount) - level->tulbenFieldCount;
    const int64_t fieldCount = static_cast<int64_t>(level->getWidth()) * level->getHeight();
    const float share = fieldCount > 0 ? static_cast<float>(owned) / static_cast<float>(fieldCount) : 0.0f;
    const int target = levelForShare(share);
    if (target == upgradeLevel)
        return;
    if (maxUpgradeLevel >= target) {
        upgradeLevel = target;
        claimFields();
    }
    const char digit[2] = { static_cast<char>('0' + target), '\0' };
    sprite.setAnimation(std::string(digit));
}

void TPlayerBase::sendAcolytes(float dt)
{
    if (timer > 0.0f) {
        timer -= dt;
        return;
    }
    // With no soul waiting the timer stays run out, so an acolyte leaves as
    // soon as one appears.
    if (level->unclaimedSouls == 0)
        return;
    timer += getInterval();
    const int32_t extra[2] = { 0, 0 };
    level->spawnUnit(Unit::ACOLYTE, position, extra, 1.0f, 0.6f * level->getFieldDiagonal());
}

bool TPlayerBase::tearDownNearest()
{
    const int reach = std::max(level->getWidth(), level->getHeight());
    for (int r = 1; r < reach; ++r) {
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                const FieldPos pos(position.x + dx, position.y + dy);
                const Field* field = level->getField(pos);
                if (!field || !field->building || !isTowerOrMine(field->building->getType()))
                    continue;
                level->removeTurret(pos, true);
                const float diagonal = level->getFieldDiagonal();
                level->addParticleBurst(ParticleEmitter::FOUNTAIN, level->fieldCentre(pos), 0.5f,
                    "sprite/particle_green.xml", 200.0f, 0.5f * diagonal, 32.0f, 192.0f, 0.5f);
                return true;
            }
        }
    }
    return false;
}

} // namespace Game
