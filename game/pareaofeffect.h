// PAreaOfEffect: the area tower's projectile. Flies a cubic Hermite arc from
// its launch point onto a fixed target point and there hits every living
// enemy within its radius, wears a burrow on that field down by 0.1 and
// leaves a red burst. Needs its `level` set by the tower before it flies.
#pragma once

#include "game/projectile.h"

#include <vector>

namespace Game {

class Unit;

class PAreaOfEffect : public Projectile {
public:
    PAreaOfEffect(const Vec4& targetPoint, float radius, float damage, float speed);

    void update(float dt) override;

    // The point of the arc at t for this projectile's start, target and speed.
    Vec4 pointAt(float t) const;

    Vec4 targetPoint;
    float radius = 0.0f;
    float t = 0.0f;
    // Increase of t per second; 0 until the first update.
    float tStep = 0.0f;
    // The launch position, taken in the first update.
    Vec4 start;

private:
    // The estimated length of the arc: the distances between the start and
    // the points at t = 0, 0.05 ... 0.95.
    float arcLength() const;
    // Hits every living enemy within the radius of the target point, wears
    // a burrow on its field down, leaves the red burst; dead afterwards.
    void explode();

    // Reused for the units in range.
    std::vector<Unit*> hits;
};

} // namespace Game
