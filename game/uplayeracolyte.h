// UPlayerAcolyte: the player's only unit. Leaves the base holding a claimed
// soul, walks straight to it, adds its value to the resources, pauses a
// second with a green burst, then claims the next soul or walks home into the
// base, where it disappears. Cannot be hurt; walks across every field and
// building regardless of the paths.
//
// The player base spawns it through Level::spawnUnit; the level owns and
// deletes it like every unit (unit.h). The soul it holds belongs to the
// level, which deletes souls only once they have risen after a delivery, so
// the pointer stays valid until the acolyte delivers it and lets go. An
// acolyte that finds no soul to claim holds none and walks home; one that
// ends while it holds a claim (its sprite fails to load, or it is home in
// the step it claimed) gives the claim back, so the next acolyte fetches
// that soul.
#pragma once

#include "game/unit.h"

namespace Game {

class Collectible;

class UPlayerAcolyte : public Unit {
public:
    bool init(Level* level, const FieldPos& field, const void* extra) override;
    void update(float dt) override;
    void hit(int, float) override { }
    Kind getKind() override { return ACOLYTE; }

    // The soul it has claimed and walks to, or null; owned by the level.
    Collectible* soul = nullptr;
    // Seconds it still stands after a delivery.
    float pause = 0.0f;

private:
    // Takes the soul's value (none when it already rises), sets it rising,
    // lets go of it and pauses with a green burst.
    void deliver();
    // Claims the next soul while the base stands and souls wait, else heads
    // home; walks; and disappears once on the base's field.
    void walkWithoutSoul(float step);
    // Gives the claimed soul, if any, back to the level and holds none.
    void releaseSoul();
};

} // namespace Game
