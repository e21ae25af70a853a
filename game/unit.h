// Unit: the base of everything that walks on the board: the light and the
// armoured enemy (uenemyinfantry.h, uenemyarmored.h, their shared step in
// uenemy.h) and the player's acolyte (uplayeracolyte.h).
//
// Level::spawnUnit creates a unit with health, maximum health and speed 1,
// calls init, then sets the given health and speed; the level owns it,
// updates and draws it every step and deletes it in the first step in which
// it is dead (health not above 0) and no tower or homing projectile holds it
// (refCount not above 0). Towers (Turret::setTarget) and single-target
// projectiles each hold one count while they aim at it; a dead unit that is
// still held stays in the list, frozen, and keeps being drawn.
//
// Drawing (one body for all kinds) is in unit_draw.cpp, the only source of
// this class that includes the renderer.
#pragma once

#include "engine/graphics/spriteinstance.h"
#include "engine/math/vec4.h"
#include "game/field.h"

namespace Game {

class Level;

class Unit {
public:
    enum Kind : int {
        ACOLYTE = 0,
        INFANTRY = 1,
        ARMORED = 2,
    };
    // The damage kinds of hit: towers' single-target projectiles (and the
    // drain after the base has fallen), area projectiles, mines.
    enum Damage : int {
        DAMAGE_SINGLE = 0,
        DAMAGE_AREA = 1,
        DAMAGE_MINE = 2,
    };

    Unit();
    virtual ~Unit();
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    // Stores the level, puts position and waypoint on the field's centre and
    // loads the sprite; extra is passed on by Level::spawnUnit and not read.
    virtual bool init(Level* level, const FieldPos& field, const void* extra) = 0;
    virtual void update(float dt) = 0;
    // Shared by every kind; alpha is not used.
    virtual void draw(float alpha);
    virtual void hit(int damageKind, float damage) = 0;
    virtual Kind getKind() = 0;

    Level* level = nullptr;
    Vec4 position;
    Vec4 waypoint;
    float health = 1.0f;
    float maxHealth = 1.0f;
    float speed = 1.0f;
    Engine::Graphics::SpriteInstance sprite;
    int refCount = 0;
    float hitFlash = 0.0f;

protected:
    // The common part of init: stores the level, puts position and waypoint
    // on the field's centre and loads the sprite file; false, after the
    // error line, when the sprite cannot be loaded.
    bool initAt(Level* where, const FieldPos& field, const char* spriteFile);
    // Loads the sprite file into `sprite`; false, after the error line, when
    // it cannot be loaded.
    bool loadSprite(const char* spriteFile);
    // Whether the building on field (0,0) stands, its health above 0; false
    // on a board without one.
    bool baseStands() const;
    // Moves `position` by step along the way to `waypoint`; no move when the
    // two coincide.
    void walkTowardsWaypoint(float step);
};

} // namespace Game
