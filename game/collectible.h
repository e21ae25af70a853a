// Collectible: a soul, left by an enemy that died of a hit and worth its
// maximum health (an armoured enemy's half as much again).
//
// Level::addCollectible makes it (claimed false, alive true, rising false,
// timer 10) and owns it; Level::claimCollectible hands the oldest unclaimed
// one to an acolyte, which delivers it and sets it rising; the level deletes
// it once it has risen out of sight (alive false) or when it is cleared.
// Drawing is in collectible_draw.cpp.
#pragma once

#include "engine/graphics/spriteinstance.h"
#include "engine/math/vec4.h"

namespace Game {

class Collectible {
public:
    Collectible();
    virtual ~Collectible();
    Collectible(const Collectible&) = delete;
    Collectible& operator=(const Collectible&) = delete;

    // Loads "sprite/collectible.xml" and stores position and value.
    bool init(const Vec4& position, float value);
    void update(float dt);
    void draw();

    Vec4 position;
    float value = 0.0f;
    Engine::Graphics::SpriteInstance sprite;
    bool claimed = false;
    bool alive = true;
    bool rising = false;
    // Seconds before the value starts to decay.
    float timer = 10.0f;
};

} // namespace Game
