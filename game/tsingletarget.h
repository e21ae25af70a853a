// TSingleTarget: the tower that fires homing projectiles (PSingleTarget) at
// the weakest enemy in range and plays "shooting" for every shot. Blocks
// the path; its zone is a diamond round it; upgradable to level 3. The
// shared behaviour is Tower's (tower.h).
#pragma once

#include "game/tower.h"

namespace Game {

class TSingleTarget : public Tower {
public:
    TSingleTarget();
    ~TSingleTarget() override;

    int getType() override { return SINGLE_TARGET; }

protected:
    Projectile* makeProjectile(Unit& target, float speed, float damage) override;

private:
    static const Kind KIND;
};

} // namespace Game
