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
// deleteBuilding, with their counters and after their releaseFields (reached
// from removeTurret, from taking back a building that could not be set up
// and from a shrinking resize), and in clear (without either); units,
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
// The unit queries (who stands on a field, who is in range) answer in list
// order. While update files the units by field (UnitGrid, while no unit
// moves) they look only at the units of the fields concerned; at any other
// time they walk the whole list.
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
#include "game/soundsink.h"
#include "game/unitgrid.h"

#include <cstdint>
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
    // The order of Level::findTarget: true when candidate beats best.
    using UnitOrder = bool (*)(const Unit* candidate, const Unit* best);

    Level();
    virtual ~Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Where the level sends the samples it plays, at SOUND_VOLUME: the
    // CLICK_SOUND after building a tower or mine, the ERROR_SOUND when a
    // building would cut a burrow off. An empty sink means the sound player.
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
    // Whether a unit stands on the field, alive or dead (a dead one that a
    // tower or a shot still holds lies there until it is let go).
    bool isUnitOnField(const FieldPos& pos) const;
    // Whether a living unit stands on the field: only those keep a building
    // off it.
    bool isLivingUnitOnField(const FieldPos& pos) const;
    int countUnitsOnField(const FieldPos& pos) const;
    int countUnitsOnField(const FieldPos& pos, int& enemies, int& players) const;
    void unitsOnField(const FieldPos& pos, std::vector<Unit*>& out) const;
    bool unitsInRange(const Vec4& point, float range, std::vector<Unit*>& out) const;
    Unit* findTarget(const Vec4& point, float range, UnitOrder order) const;

    // --- Souls, units, projectiles, emitters (level.cpp) ---
    bool addCollectible(const Vec4& position, float value);
    Collectible* claimCollectible();
    // Gives a claim back: the soul waits unclaimed again, in its place in
    // the list (an acolyte that ends while it holds one).
    void releaseCollectible(Collectible* soul);
    bool spawnUnit(int kind, const FieldPos& pos, const void* extra, float hp, float speed);
    bool addProjectile(Projectile* projectile);
    bool addParticleEmitter(ParticleEmitter* emitter);
    // Makes an emitter of the sprite file with ParticleEmitter::init's
    // arguments and hands it over; after a failed init its remaining time is
    // 0, so it goes in the next update. Returns init's result.
    bool addParticleBurst(int mode, const Vec4& position, float duration, const std::string& spriteFile,
        float rate, float spread, float minSpeed, float maxSpeed, float lifetime);

    // --- Simulation step, building, removal, upkeep (level_update.cpp) ---
    void update(float dt);
    bool buildTurret(const FieldPos& pos, int type);
    bool removeTurret(const FieldPos& pos, bool force);
    float getUpkeep(bool minesOnly) const;

    // --- Cheapest paths (level_paths.cpp) ---
    bool computePaths();
    // Sorts the open list by descending cost exactly as the path search
    // needs it (an introsort: median-of-three quicksort over ranges of more
    // than 16, heap sort past the depth limit, insertion sort to finish), so
    // that nodes of equal cost come out in the order that decides the routes.
    static void sortOpenList(PathNode** nodes, size_t count);
    FieldPos nextFieldOnPath(const FieldPos& pos) const;
    Vec4 nextWaypoint(const Vec4& point) const;
    void getPath(const Vec4& point, std::vector<FieldPos>& out) const;

    // --- Drawing (level_draw.cpp) ---
    void draw(float alpha);
    // The tile a field is drawn with: the enemy's on enemy fields, the
    // player's on player fields without a tulben field, else the neutral one.
    const Engine::Graphics::ImagePtr& tileFor(const Field& field) const;

    // Plays a sample through the sound sink at SOUND_VOLUME.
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
    // The tiles (a highlighted one tinted, its flag cleared), and the
    // buildings that are flat or not, rows from y = 0 (level_draw.cpp).
    void drawTiles();
    void drawBuildings(float alpha, bool flat);
    // The building on (0,0), or null on a board without a player base.
    Turret* playerBase() const;
    // The steps of update, in their order.
    void updateFields(float dt);
    void payUpkeep(float dt);
    void placeSpawner(float dt);
    void updateUnits(float dt);
    void updateProjectiles(float dt);
    void updateSouls(float dt);
    void updateParticleEmitters(float dt);
    // The counters of a building of that type coming and going.
    void countBuilt(int type);
    void countRemoved(int type);
    // Steps 3 to 5 of removeTurret; charge applies the removal cost.
    bool removeBuilding(const FieldPos& pos, bool charge);
    // The one deletion of a building from a standing board: the counters of
    // its type go down, it gives back its target and claims (releaseFields),
    // it is deleted and the field stands empty. Neither refreshes the claims
    // nor recomputes the paths; removeBuilding does that afterwards.
    void deleteBuilding(Field& field);
    // Takes a building that could not be set up off the board again.
    void takeBack(const FieldPos& pos);
    // Before a shrinking resize deletes the field: its building is deleted
    // (deleteBuilding, free of charge), it turns neutral and no building
    // keeps it among its claims.
    void dropField(const FieldPos& pos);
    // The cost of a step onto the node's field under the current rules.
    float stepCost(const PathNode& node) const;
    // Whether every burrow's chain reaches (0,0).
    bool burrowsReachBase() const;
    // Files every unit of the list in unitGrid by the field it stands in,
    // for a stretch of the step in which no unit moves (level_update.cpp).
    void fileUnits();
    // The field a unit is filed in: fieldAt of its position (level.cpp).
    FieldPos gridCell(const Unit& unit) const;
    // Calls visit(Unit&) for every unit that stands on the field, in list
    // order: from the units filed in that field while unitGrid covers the
    // list, else from the whole list (level.cpp).
    template <class Visit> void visitUnitsOn(const FieldPos& pos, Visit visit) const;
    // Calls visit(Unit&) in list order for every unit for which keep(Unit&)
    // holds, keep being a test that no unit farther from the point than
    // range along x or y passes: among those filed in the fields round it
    // (and those with a position that is not finite) while unitGrid covers
    // the list and the point (x, y, z and w) and the range are finite, else
    // among all of them (level.cpp).
    template <class Keep, class Visit>
    void visitUnitsNear(const Vec4& point, float range, Keep keep, Visit visit) const;
    // The cost of a step onto each field, y * width + x, for the search to
    // come; -1 where no one walks (the board does not change while it runs).
    void fillStepCosts();

    SoundSink soundSink;
    // Reused by computePaths, so a path computation allocates nothing once
    // the board has its size.
    std::vector<PathNode*> openList;
    // What fillStepCosts found, for the search that runs.
    std::vector<float> stepCosts;
    // The units by field during the stretches of update that file them.
    UnitGrid unitGrid;
};

} // namespace Game
