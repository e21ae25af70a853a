// Turret: the base of every building on the board (player base, tulben
// field, single-target tower, area tower, mine, enemy burrow).
//
// Keeps the building's place, health, upgrade level and count-down timer,
// its sprite and upgrade-marker sprite, its counted target unit and the set
// of fields on which it holds claims. Level::buildTurret constructs, loads,
// places and claims; Level::deleteBuilding (a removal, a failed build taken
// back, a shrinking resize) calls releaseFields and deletes; Level::clear
// deletes without releaseFields. The level owns every building.
//
// Also here: the building catalogue (type codes and the cost and upkeep
// tables, indexed by type). Drawing is in turret_draw.cpp, the only source of
// this class that includes the renderer.
#pragma once

#include "engine/graphics/spriteinstance.h"
#include "game/field.h"

#include <set>

namespace Game {

class Level;
class Unit;

class Turret {
public:
    // The building type codes: what getType returns and the index of the cost
    // tables. Types 0 to 4 are the player's, 5 the enemy's.
    enum Type : int {
        PLAYER_BASE = 0,
        TULBEN_FIELD = 1,
        SINGLE_TARGET = 2,
        AREA_OF_EFFECT = 3,
        MINE = 4,
        SPAWNER = 5,
    };
    static constexpr int TYPE_COUNT = 6;

    explicit Turret(int maxUpgradeLevel);
    virtual ~Turret();
    Turret(const Turret&) = delete;
    Turret& operator=(const Turret&) = delete;

    // Loads the building's sprites.
    virtual bool load() = 0;
    // Stores the level and the field and loads the upgrade markers; every
    // override calls Turret::place first.
    virtual bool place(Level* level, const FieldPos& pos) = 0;
    // Claims the building's zone (again: fields already held are skipped).
    virtual bool claimFields() = 0;
    // Drops the target and gives every claim back; called just before the
    // level deletes the building.
    virtual bool releaseFields() = 0;
    virtual void update(float dt) = 0;
    // The billboard sprite and, for towers and mines, one pair of upgrade
    // markers per level.
    virtual void draw(float alpha);
    // Resources per second (negative is income).
    virtual float getUpkeep();
    virtual int getType() = 0;
    virtual bool isWalkable() { return false; }
    virtual bool isFlat() { return false; }
    virtual bool canUpgrade() { return false; }
    virtual bool canRemove() { return false; }
    virtual float getRange() { return 0.0f; }
    virtual float getInterval() { return 0.0f; }

    // The catalogue; 0 for an unknown type.
    static float getBuildCost(int type);
    static float getUpgradeCost(int type, int level);
    static float getRemoveCost(int type, int level);
    static float getUpkeepFor(int type, int level);

    // One claim per field however often the zone is claimed again.
    bool claimField(const FieldPos& pos, int owner);
    bool releaseField(const FieldPos& pos, int owner);
    // Moves the count from the old target to the new one (either may be
    // null); returns unit.
    Unit* setTarget(Unit* unit);

    Level* level = nullptr;
    FieldPos position { -1, -1, 0, 0 };
    float health = 1.0f;
    int upgradeLevel = 0;
    int maxUpgradeLevel = 0;
    float timer = 0.0f;
    Engine::Graphics::SpriteInstance sprite;
    Engine::Graphics::SpriteInstance upgradeSprite;
    Unit* target = nullptr;
    std::set<Field*> claimedFields;

protected:
    // Which offsets (dx, dy) from the building's field belong to its zone at
    // an upgrade level; the zone never reaches further than the square of
    // half-width `reach` that claimZone and releaseZone walk.
    using ZoneTest = bool (*)(int level, int dx, int dy);
    static bool wholeSquare(int, int, int) { return true; }

    // Loads a sprite file into the instance; false, after the error line,
    // when it cannot be loaded.
    static bool loadSprite(Engine::Graphics::SpriteInstance& instance, const char* file, const char* error);
    // Turret::place, with the error line of a failure.
    bool placeLogged(Level* level, const FieldPos& pos);
    // Claims the building's own field; the error line when that fails.
    bool claimOwnField(int owner);
    // Drops the target and gives back the claim on the own field.
    void releaseOwnField(int owner);
    // A tower's zone: its own field, then the fields of the square of
    // half-width upgradeLevel + 1 for which inZone holds, all for the player;
    // false, claiming nothing, when the own field cannot be had. The release
    // drops the target first.
    bool claimTowerZone(ZoneTest inZone);
    void releaseTowerZone(ZoneTest inZone);
    // Claims (releases) every field of the zone as owner, rows from
    // dy = -reach upwards and within a row from dx = -reach; fields off the
    // board or of the other side are skipped.
    void claimZone(int reach, int owner, ZoneTest inZone);
    void releaseZone(int reach, int owner, ZoneTest inZone);
};

} // namespace Game
