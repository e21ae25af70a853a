// TSingleTarget: the tower that fires homing projectiles (PSingleTarget) at
// the weakest enemy in range. Blocks the path; upgradable to level 3.
#pragma once

#include "game/turret.h"

namespace Game {

class TSingleTarget : public Turret {
public:
    TSingleTarget();
    ~TSingleTarget() override;

    bool load() override;
    bool place(Level* level, const FieldPos& pos) override;
    bool claimFields() override;
    bool releaseFields() override;
    void update(float dt) override;
    int getType() override { return SINGLE_TARGET; }
    bool canUpgrade() override { return true; }
    bool canRemove() override { return true; }
    float getRange() override;
    float getInterval() override;

    // Keeps the projectile sprite loaded while the tower stands; never drawn.
    Engine::Graphics::SpriteInstance projectileSprite;
};

} // namespace Game
