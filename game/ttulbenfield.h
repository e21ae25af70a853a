// TTulbenField: a field of tulbens, growing in stages 0 to 6 (its
// upgradeLevel) and eaten stage by stage while enemies (and, with the
// trampling rule, acolytes) stand on it. Flat and walkable; claims its own
// field. The game is won when every field but the base's holds one.
#pragma once

#include "game/turret.h"

namespace Game {

class TTulbenField : public Turret {
public:
    TTulbenField();

    bool load() override;
    bool place(Level* level, const FieldPos& pos) override;
    bool claimFields() override;
    bool releaseFields() override;
    void update(float dt) override;
    int getType() override { return TULBEN_FIELD; }
    bool isWalkable() override { return true; }
    bool isFlat() override { return true; }
    bool canRemove() override { return true; }
    float getInterval() override;

    // True while units are eating it.
    bool eaten = false;

private:
    // The steps of update: growing a stage per interval until an eater
    // comes; eating a stage per second of eating until the last one leaves.
    void grow(float dt);
    void feed(float dt);
};

} // namespace Game
