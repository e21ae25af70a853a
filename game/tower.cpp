/*
 * Runs the behaviour that all towers share. Each update step drops a target that has died or left
 * range, waits for the timer, picks the lowest-health unit in range through Level::findTarget with
 * lowerHealth, then fires a projectile that the subclass builds in makeProjectile. Ownership of
 * that projectile passes to the level. Every number comes from the Kind reference, indexed by
 * upgrade level through tableIndex.
 */
#include "game/tower.h"

#include "engine/debug/log.h"
#include "game/level.h"
#include "game/projectile.h"
#include "game/unit.h"

#include <memory>
#include <string>

namespace Game {

namespace {

// What a shot whose projectile cannot be loaded costs the tower.
constexpr float FAILED_SHOT_DELAY = 10.0f;

// Levels outside 0 to LEVELS - 1 fall back to 0, so table reads never leave the Kind's arrays;
// level 5, for example, reads entry 0.
int tableIndex(int level) { return level >= 0 && level < Tower::LEVELS ? level : 0; }

} // namespace

Tower::Tower(const Kind& kind)
    : Turret(3)
    , kind(kind)
{
}

Tower::~Tower() { }

bool Tower::load()
{
    return loadSprite(sprite, kind.spriteFile, "Nie udalo sie wczytac sprite")
        && loadSprite(projectileSprite, "sprite/projectile.xml", "Nie udalo sie wczytac sprite pocisku");
}

bool Tower::place(Level* where, const FieldPos& pos) { return placeLogged(where, pos); }

bool Tower::claimFields() { return claimTowerZone(kind.inZone); }

bool Tower::releaseFields()
{
    releaseTowerZone(kind.inZone);
    return true;
}

float Tower::getRange()
{
    // Kind.range is in field diagonals: a range of 1.5 with a diagonal of 40 gives 60. Without a
    // level the range is 0.
    return level ? kind.range[tableIndex(upgradeLevel)] * level->getFieldDiagonal() : 0.0f;
}

float Tower::getInterval() { return kind.interval[tableIndex(upgradeLevel)]; }

bool Tower::lowerHealth(const Unit* candidate, const Unit* best) { return candidate->health < best->health; }

float Tower::projectileSpeed(const Kind& kind, float range, int level, int maxLevel)
{
    // A maxLevel of 0 or less gives a share of 0 instead of dividing by zero. Level 2 of 3 with
    // speedBase 1 and speedPerLevel 0.2 gives range * 1.133.
    const float share = maxLevel > 0 ? static_cast<float>(level) / static_cast<float>(maxLevel) : 0.0f;
    return range * (kind.speedBase + kind.speedPerLevel * share);
}

void Tower::update(float dt)
{
    const Vec4 centre = level->fieldCentre(position);
    sprite.update(dt);
    upgradeSprite.update(dt);
    timer -= dt;
    // The target is checked every step, whatever the timer says.
    dropLostTarget(centre);
    if (kind.shotAnimation && sprite.finished)
        sprite.setAnimation(0);
    if (timer > 0.0f)
        return;
    if (!target)
        setTarget(level->findTarget(centre, getRange(), lowerHealth));
    if (!target) {
        // Added, not set, so the rhythm survives any step length.
        timer += getInterval();
        return;
    }
    fire(centre);
}

void Tower::dropLostTarget(const Vec4& centre)
{
    // The negated comparison also drops a target whose health is NaN.
    if (target && (!(target->health > 0.0f) || (target->position - centre).length4() > getRange()))
        setTarget(nullptr);
}

void Tower::fire(const Vec4& centre)
{
    const float speed = projectileSpeed(kind, getRange(), upgradeLevel, maxUpgradeLevel);
    std::unique_ptr<Projectile> projectile(makeProjectile(*target, speed, kind.damage));
    // A failed load delays the next shot by FAILED_SHOT_DELAY seconds and frees the projectile
    // before the level ever sees it.
    if (!projectile->load()) {
        timer += FAILED_SHOT_DELAY;
        projectile.reset();
        Log::error(LOG_HERE, "Nie udalo sie zainicjowac pocisku");
        return;
    }
    projectile->position = Vec4(centre.x, centre.y, centre.z + kind.launchSign * launchHeight(), centre.w);
    // Ownership passes to the level only once loading has succeeded.
    level->addProjectile(projectile.release());
    if (kind.shotAnimation)
        sprite.setAnimation(std::string(kind.shotAnimation));
    timer += getInterval();
}

float Tower::launchHeight() const
{
    if (!sprite.frame)
        return 0.0f;
    const auto point = sprite.frame->points.find("from");
    return point == sprite.frame->points.end() ? 0.0f : point->second.y;
}

} // namespace Game
