// TPlayerBase: the player's base on field (0,0).
//
// Grows (upgradeLevel 0 to 5) with the player's share of the board not held
// by tulben fields, claims a 3x3 zone (5x5 from level 3), sends acolytes out
// while unclaimed souls lie on the board and, once its health is spent, tears
// the player's towers and mines down one every half second, nearest first.
// Built by the play state right after Level::create and never removed during
// a game (Level::update skips it, Level::removeTurret refuses it).
#pragma once

#include "game/turret.h"

namespace Game {

class TPlayerBase : public Turret {
public:
    TPlayerBase();

    bool load() override;
    bool place(Level* level, const FieldPos& pos) override;
    bool claimFields() override;
    bool releaseFields() override;
    void update(float dt) override;
    float getUpkeep() override;
    int getType() override { return PLAYER_BASE; }
    bool isWalkable() override { return true; }
    float getInterval() override;

    // The level the base grows to for a share of owned non-tulben fields.
    static int levelForShare(float share);

private:
    // The steps of update while the base stands: its level follows the
    // board share; an acolyte leaves while souls wait.
    void grow();
    void sendAcolytes(float dt);
    // Once it has fallen: removes the nearest tower or mine (squares of
    // growing half-width round the base, rows from the top, each row from
    // the left) with a green burst; false when none is left.
    bool tearDownNearest();
};

} // namespace Game
