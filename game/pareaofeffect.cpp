#include "game/pareaofeffect.h"

#include "game/level.h"
#include "game/particleemitter.h"
#include "game/turret.h"
#include "game/unit.h"

namespace Game {

namespace {

// The length estimate's samples: t from 0 in steps of 0.05, the last at 0.95.
constexpr int LENGTH_SAMPLES = 20;
constexpr float SAMPLE_STEP = 0.05f;
// What one explosion takes off a burrow on the target field.
constexpr float BURROW_DAMAGE = 0.1f;

} // namespace

PAreaOfEffect::PAreaOfEffect(const Vec4& targetPoint, float radius, float damage, float speed)
    : Projectile(Unit::DAMAGE_AREA, damage, speed)
    , targetPoint(targetPoint)
    , radius(radius)
{
}

Vec4 PAreaOfEffect::pointAt(float t) const
{
    // Cubic Hermite: leaves steeply upwards (4 * speed), comes down onto the
    // target (-speed).
    const Vec4 leaving(0.0f, 0.0f, 4.0f * speed, 0.0f);
    const Vec4 arriving(0.0f, 0.0f, -speed, 0.0f);
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (2.0f * t3 - 3.0f * t2 + 1.0f) * start + (t3 - 2.0f * t2 + t) * leaving
        + (-2.0f * t3 + 3.0f * t2) * targetPoint + (t3 - t2) * arriving;
}

float PAreaOfEffect::arcLength() const
{
    // From the start through P(0), P(0.05) ... P(0.95): the last twentieth
    // is left out.
    float length = 0.0f;
    Vec4 previous = start;
    float at = 0.0f;
    for (int i = 0; i < LENGTH_SAMPLES; ++i) {
        const Vec4 point = pointAt(at);
        length += (point - previous).length4();
        previous = point;
        at += SAMPLE_STEP;
    }
    return length;
}

void PAreaOfEffect::update(float dt)
{
    sprite.update(dt);
    if (tStep == 0.0f) {
        start = position;
        const float length = arcLength();
        // An arc of no length (no speed, fired onto its own launch point) is
        // over before it starts.
        if (!(length > 0.0f)) {
            explode();
            return;
        }
        tStep = speed / length;
    }
    const Vec4 next = pointAt(t);
    const Vec4 moved = next - position;
    if (moved != Vec4())
        direction = Vec4::normalise4(moved);
    position = next;
    t += dt * tStep;
    if (t >= 1.0f)
        explode();
}

void PAreaOfEffect::explode()
{
    // Without a level there is nobody to hit and nowhere to burst.
    if (level) {
        level->unitsInRange(targetPoint, radius, hits);
        for (Unit* unit : hits)
            unit->hit(damageKind, damage);
        Field* field = level->getField(level->fieldAt(targetPoint));
        if (field && field->building && field->building->getType() == Turret::SPAWNER)
            field->building->health -= BURROW_DAMAGE;
        level->addParticleBurst(ParticleEmitter::FOUNTAIN, targetPoint, 0.25f, "sprite/particle_red.xml",
            400.0f, radius * 0.5f, 32.0f, 96.0f, 0.5f);
    }
    alive = false;
}

} // namespace Game
