// Level: the board and everything on it.
//
// A square (or rectangular) grid of fields, each with an owner, a claim count,
// a one-frame highlight and at most one building; the flow field of cheapest
// paths to the player base on (0,0); the units, projectiles, souls and
// particle emitters of the game; the three board tile images; the counters
// the rules, the heads-up display and the burrows read; and the player's
// resources.
//
// Ownership: the level alone deletes what it holds. Buildings go in
// removeTurret (after their releaseFields) and in clear (without it); units,
// projectiles, souls and emitters in the sweeps of update (once dead or
// finished) and in clear, projectiles before units because a homing
// projectile gives back its count on its unit when it is deleted. A unit's
// reference count only holds its deletion back. Objects handed to the level
// (addProjectile, addParticleEmitter) belong to it from then on.
//
// The play state owns one level as a member; buildings, units, projectiles
// and emitters keep a plain pointer to it. Buildings build and remove other
// buildings from inside update (burrows colonising, the fallen base tearing
// towers down), so the loops re-read a field's building after every call that
// can change it; the grid itself never changes size during update, so Field
// pointers stay valid for the whole game.
//
// Sources: level.cpp (board, ownership, queries, souls, units, hand-overs),
// level_update.cpp (the simulation step, building, removal, upkeep),
// level_paths.cpp (cheapest paths) and level_draw.cpp (drawing, the only one
// that includes the renderer). The field size comes from the neutral tile
// image, so with Engine::Render::Headless on the whole level runs without a
// GL context. Main thread only.
#pragma once

#include "engine/graphics/image.h"
#include "engine/math/vec4.h"
#include "game/field.h"
#include "game/pathnode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Game {

class Collectible;
class ParticleEmitter;
class Projectile;
class Turret;
class Unit;

class Level {
public:
    // Where the level sends the samples it plays ("sounds/gui_click.ogg" after
    // building a tower or mine, "sounds/gui_error.ogg" when a building would
    // cut a burrow off). The default plays them through the sound player at
    // volume 128, any free channel, no loops.
    using SoundSink = std::function<void(const std::string& file)>;
    // The order of Level::findTarget: true when candidate beats best.
    using UnitOrder = bool (*)(const Unit* candidate, const Unit* best);

    Level();
    virtual ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    void setSoundSink(SoundSink sink);

    // --- Board life cycle (level.cpp) ---
    // clear, then the three tile images (neutral, player, enemy); false when
    // one cannot be loaded; else resize(width, height).
    bool create(int width, int height);
    void clear();
    bool resize(int width, int height);
    bool addColumn();
    bool addRow();

    // --- Fields and coordinates (level.cpp) ---
    Field* getField(const FieldPos& pos);
    const Field* getField(const FieldPos& pos) const;
    int getOwner(const FieldPos& pos) const;
    // Columns (the size of row 0) and rows; 0 for a board without rows.
    int getWidth() const;
    int getHeight() const;
    // The size of one field in world units: the neutral tile's size in pixels.
    int getFieldWidth() const;
    int getFieldHeight() const;
    // sqrt(w^2 + h^2) of the field size, the sum of squares taken in integers.
    float getFieldDiagonal() const;
    Vec4 fieldCentre(const FieldPos& pos) const;
    // Floors: a point just left of x 0 gives column -1.
    FieldPos fieldAt(const Vec4& point) const;
    Field* pickField(const Vec4& origin, const Vec4& direction, FieldPos& out);
    Field* pickField(const Vec4& origin, const Vec4& direction);

    // --- Ownership and claims (level.cpp) ---
    bool setOwner(const FieldPos& pos, int owner);
    bool claimField(const FieldPos& pos, int owner);
    bool releaseField(const FieldPos& pos, int owner);
    void refreshBuildings();
    bool highlightField(const FieldPos& pos);
    // playerFieldCount * 0.005.
    float getFieldIncome() const;

    // --- Units on fields and in range (level.cpp) ---
    bool isUnitOnField(const FieldPos& pos) const;
    int countUnitsOnField(const FieldPos& pos) const;
    int countUnitsOnField(const FieldPos& pos, int& enemies, int& players) const;
    void unitsOnField(const FieldPos& pos, std::vector<Unit*>& out) const;
    bool unitsInRange(const Vec4& point, float range, std::vector<Unit*>& out) const;
    Unit* findTarget(const Vec4& point, float range, UnitOrder order) const;

    // --- Souls, units, projectiles, emitters (level.cpp) ---
    bool addCollectible(const Vec4& position, float value);
    Collectible* claimCollectible();
    bool spawnUnit(int kind, const FieldPos& pos, const void* extra, float hp, float speed);
    bool addProjectile(Projectile* projectile);
    bool addParticleEmitter(ParticleEmitter* emitter);

    // --- Simulation step, building, removal, upkeep (level_update.cpp) ---
    void update(float dt);
    bool buildTurret(const FieldPos& pos, int type);
    bool removeTurret(const FieldPos& pos, bool force);
    float getUpkeep(bool minesOnly) const;

    // --- Cheapest paths (level_paths.cpp) ---
    bool computePaths();
    FieldPos nextFieldOnPath(const FieldPos& pos) const;
    Vec4 nextWaypoint(const Vec4& point) const;
    void getPath(const Vec4& point, std::vector<FieldPos>& out) const;

    // --- Drawing (level_draw.cpp) ---
    void draw(float alpha);

    // Plays a sample through the sound sink.
    void playSound(const std::string& file);

    // The board: rows per y, each a row of separately allocated fields.
    std::vector<std::vector<std::unique_ptr<Field>>> fields;
    // The flow field: rows per y, one node per x.
    std::vector<std::vector<PathNode>> paths;
    std::vector<std::unique_ptr<Unit>> units;
    std::vector<std::unique_ptr<Projectile>> projectiles;
    std::vector<std::unique_ptr<Collectible>> souls;
    std::vector<std::unique_ptr<ParticleEmitter>> particleEmitters;
    Engine::Graphics::ImagePtr tileNeutral;
    Engine::Graphics::ImagePtr tilePlayer;
    Engine::Graphics::ImagePtr tileEnemy;
    uint32_t playerFieldCount = 0;
    uint32_t enemyFieldCount = 0;
    uint32_t playerBuildingCount = 0;
    uint32_t spawnerCount = 0;
    uint32_t tulbenFieldCount = 0;
    float spawnerTimer = 0.0f;
    int32_t unclaimedSouls = 0;
    float resources = 0.0f;

private:
    SoundSink soundSink;
    // Reused by computePaths, so a path computation allocates nothing once
    // the board has its size.
    std::vector<PathNode*> openList;
};

} // namespace Game
