// TMine: a flat, walkable building on a player field that goes off when more
// enemies than its upgrade level stand within its range, hits them all, and
// then cools down, yielding resources while it does.
#pragma once

#include "engine/math/vec4.h"
#include "game/turret.h"

#include <vector>

namespace Game {

class TMine : public Turret {
public:
    TMine();

    bool load() override;
    bool place(Level* level, const FieldPos& pos) override;
    bool claimFields() override;
    bool releaseFields() override;
    void update(float dt) override;
    float getUpkeep() override;
    int getType() override { return MINE; }
    bool isWalkable() override { return true; }
    bool isFlat() override { return true; }
    bool canUpgrade() override { return true; }
    bool canRemove() override { return true; }
    float getRange() override;
    float getInterval() override;

    // False from going off until the cooldown has run out.
    bool armed = true;

private:
    // Hits everyone in inRange, starts the cooldown and shows the two rings.
    void goOff(const Vec4& centre);

    // Reused by every check, so an armed mine's steps allocate nothing.
    std::vector<class Unit*> inRange;
};

} // namespace Game
