// TAreaOfEffect: the tower that lobs projectiles (PAreaOfEffect) onto the
// point where the weakest enemy in range stood, hitting everyone near it and
// wearing burrows down; its first shot comes one interval after it was
// built. Flat, blocks the path; its zone is a square round it; upgradable to
// level 3. A burrow with one in its 3x3 block panics. The shared behaviour
// is Tower's (tower.h).
#pragma once

#include "game/tower.h"

namespace Game {

class TAreaOfEffect : public Tower {
public:
    TAreaOfEffect();
    ~TAreaOfEffect() override;

    // Tower::load, then the timer set to a whole interval.
    bool load() override;
    int getType() override { return AREA_OF_EFFECT; }
    bool isFlat() override { return true; }

protected:
    // On a copy of the target's position, with a radius of half the range.
    Projectile* makeProjectile(Unit& target, float speed, float damage) override;

private:
    static const Kind KIND;
};

} // namespace Game
