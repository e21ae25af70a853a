// Tower: what the two firing buildings share, the single-target tower
// (tsingletarget.h) and the area tower (tareaofeffect.h).
//
// Every step a tower keeps its counted target while it lives and stays in
// range, looks for the weakest enemy in range only when its timer has run
// out, and fires a projectile at it, which it hands to the level. A tower
// class describes itself with a Tower::Kind (a constant that outlives every
// tower: its sprite, its tables, its zone, its launch side and its shot
// animation) and makes its own projectile. Built, upgraded, removed and
// deleted like every building (turret.h); needs no window.
#pragma once

#include "engine/math/vec4.h"
#include "game/turret.h"

namespace Game {

class Projectile;

class Tower : public Turret {
public:
    static constexpr int LEVELS = 4;

    // The fixed numbers of one kind of tower.
    struct Kind {
        const char* spriteFile;
        // Range in field diagonals and seconds between shots by upgrade
        // level; any other level takes those of level 0.
        float range[LEVELS];
        float interval[LEVELS];
        ZoneTest inZone;
        // Projectile speed: range * (speedBase + speedPerLevel * level / maxUpgradeLevel).
        float speedBase;
        float speedPerLevel;
        float damage;
        // +1 lifts the launch point above the field centre by the y of the
        // frame's point "from", -1 lowers it by as much.
        float launchSign;
        // Played for each shot and left for animation 0 once it has
        // finished; null for none.
        const char* shotAnimation;
    };

    ~Tower() override;

    // The building sprite, then projectileSprite.
    bool load() override;
    bool place(Level* level, const FieldPos& pos) override;
    bool claimFields() override;
    bool releaseFields() override;
    void update(float dt) override;
    bool canUpgrade() override { return true; }
    bool canRemove() override { return true; }
    float getRange() override;
    float getInterval() override;

    // The order in which a tower picks its target: the lower health wins,
    // so on a tie the unit found first stays.
    static bool lowerHealth(const Unit* candidate, const Unit* best);
    // The projectile speed of a tower kind at a range and level.
    static float projectileSpeed(const Kind& kind, float range, int level, int maxLevel);

    // Keeps the projectile sprite loaded while the tower stands; never drawn.
    Engine::Graphics::SpriteInstance projectileSprite;

protected:
    explicit Tower(const Kind& kind);

    // A new, unloaded projectile aimed at the target with the given numbers.
    virtual Projectile* makeProjectile(Unit& target, float speed, float damage) = 0;

private:
    // The steps of update.
    void dropLostTarget(const Vec4& centre);
    void fire(const Vec4& centre);
    // The y of the point "from" in the building sprite's current frame; 0
    // without one.
    float launchHeight() const;

    const Kind& kind;
};

} // namespace Game
