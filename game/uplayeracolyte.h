// UPlayerAcolyte: the player's only unit. Leaves the base holding a claimed
// soul, walks straight to it, adds its value to the resources, pauses a
// second with a green burst, then claims the next soul or walks home into the
// base, where it disappears. Cannot be hurt.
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
};

} // namespace Game
