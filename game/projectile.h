// Projectile: the base of the towers' shots, PSingleTarget (homes on one
// unit) and PAreaOfEffect (arcs onto a point and hits everyone near it).
//
// A tower creates and loads a projectile, sets its position (and, for the
// area projectile, its level) and hands it to Level::addProjectile; the level
// updates it while it is alive and deletes it in the first step that finds it
// dead, so it is drawn once more after the step in which it died. Drawing
// (one body for both) is in projectile_draw.cpp.
#pragma once

#include "engine/graphics/spriteinstance.h"
#include "engine/math/mat4.h"
#include "engine/math/vec4.h"

namespace Game {

class Level;

class Projectile {
public:
    Projectile(int damageKind, float damage, float speed);
    virtual ~Projectile();
    Projectile(const Projectile&) = delete;
    Projectile& operator=(const Projectile&) = delete;

    // Loads "sprite/projectile.xml"; false when it cannot be loaded (the
    // tower logs it and deletes the projectile).
    virtual bool load();
    virtual void update(float dt) = 0;
    // alpha is not used.
    virtual void draw(float alpha);

    // The sprite direction that shows a flight direction on the screen of a
    // view matrix: the angle from screen up, counter-clockwise, in the
    // eight directions; -1 (keep the current one) when the flight direction
    // has no length in view space.
    static int facingOnScreen(const Mat4& view, const Vec4& direction);

    bool alive = true;
    float speed = 0.0f;
    int damageKind = 0;
    float damage = 0.0f;
    Vec4 position;
    // The direction of the last movement, unit length over four components.
    Vec4 direction;
    Engine::Graphics::SpriteInstance sprite;
    // Set by the area tower for its projectile; null otherwise. Not owned.
    Level* level = nullptr;
};

} // namespace Game
