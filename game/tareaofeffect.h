// TAreaOfEffect: the tower that lobs projectiles (PAreaOfEffect) onto the
// point where the weakest enemy in range stood, hitting everyone near it and
// wearing burrows down. Flat, blocks the path; upgradable to level 3. A
// burrow with one in its 3x3 block panics.
#pragma once

#include "game/turret.h"

namespace Game {

class TAreaOfEffect : public Turret {
public:
    TAreaOfEffect();
    ~TAreaOfEffect() override;

    bool load() override;
    bool place(Level* level, const FieldPos& pos) override;
    bool claimFields() override;
    bool releaseFields() override;
    void update(float dt) override;
    int getType() override { return AREA_OF_EFFECT; }
    bool isFlat() override { return true; }
    bool canUpgrade() override { return true; }
    bool canRemove() override { return true; }
    float getRange() override;
    float getInterval() override;

    // Keeps the projectile sprite loaded while the tower stands; never drawn.
    Engine::Graphics::SpriteInstance projectileSprite;
};

} // namespace Game
