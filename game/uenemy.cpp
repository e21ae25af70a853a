#include "game/uenemy.h"

#include "game/level.h"
#include "game/random.h"
#include "game/rules.h"
#include "game/turret.h"

namespace Game {

namespace {

// What a hit does, per enemy kind (light, armoured) and damage kind
// (single-target, area, mine, anything else): health lost per point of
// damage and seconds of red tint, and the soul a killing hit leaves, per
// point of maximum health. Armour turns single shots aside badly and areas
// well.
constexpr int DAMAGE_KINDS = 4;
struct HitRow {
    float soulFactor;
    float factor[DAMAGE_KINDS];
    float flash[DAMAGE_KINDS];
};
constexpr HitRow HITS[] = {
    { 1.0f, { 1.0f, 1.0f, 1.25f, 1.0f }, { 0.5f, 0.5f, 0.625f, 0.5f } },
    { 1.5f, { 1.5f, 0.25f, 0.75f, 1.0f }, { 0.5f, 0.125f, 0.375f, 0.5f } },
};

const HitRow& hitRowFor(Unit::Kind kind) { return HITS[kind == Unit::ARMORED ? 1 : 0]; }

// The column of a damage kind; an unknown one counts as plain damage.
int damageColumn(int damageKind)
{
    return damageKind >= 0 && damageKind < DAMAGE_KINDS - 1 ? damageKind : DAMAGE_KINDS - 1;
}

// Share of a field over which a waypoint may lie off its centre.
constexpr float OFFSET_SPREAD = 0.45f;
// Health the building on the base's field loses to an enemy arriving.
constexpr float BASE_DAMAGE = 1.0f;
// The walking animation of both enemies.
constexpr int WALKING = 1;

} // namespace

void UEnemy::hit(int damageKind, float damage)
{
    const HitRow& row = hitRowFor(getKind());
    const int column = damageColumn(damageKind);
    health -= damage * row.factor[column];
    hitFlash = row.flash[column];
    if (!(health > 0.0f))
        level->addCollectible(position, row.soulFactor * maxHealth);
}

void UEnemy::update(float dt)
{
    const FieldPos current = level->fieldAt(position);
    sprite.update(dt);
    if (!(health > 0.0f))
        return;
    if (hitFlash > 0.0f)
        hitFlash -= dt;
    if (current == FieldPos(0, 0)) {
        reachBase();
        return;
    }
    float& standing = standingTimer();
    if (standing > 0.0f) {
        standing -= dt;
        return;
    }
    const float step = dt * speed;
    if (step > (position - waypoint).length4()) {
        chooseWaypoint(current, randomOffset());
        return;
    }
    walk(step);
}

void UEnemy::aimAt(const FieldPos& field, const Vec4& offset)
{
    waypoint = level->fieldCentre(field) + offset;
}

Vec4 UEnemy::randomOffset() const
{
    const float w = static_cast<float>(level->getFieldWidth());
    const float h = static_cast<float>(level->getFieldHeight());
    const float fx = Random::fraction();
    const float fy = Random::fraction();
    return Vec4((fx * w - 0.5f * w) * OFFSET_SPREAD, (fy * h - 0.5f * h) * OFFSET_SPREAD, 0.0f, 0.0f);
}

void UEnemy::reachBase()
{
    // No soul: the enemy is not killed, it is spent.
    health = 0.0f;
    Field* field = level->getField(FieldPos(0, 0));
    if (field && field->building && hasRule(Rule::HEALTH_LOSS))
        field->building->health -= BASE_DAMAGE;
}

void UEnemy::walk(float step)
{
    sprite.setAnimation(WALKING);
    const Field* ahead = level->getField(level->fieldAt(waypoint));
    if (ahead && ahead->building && !ahead->building->isWalkable()) {
        waypoint = position;
        return;
    }
    walkTowardsWaypoint(step);
}

} // namespace Game
