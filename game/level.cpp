// The board: its life cycle, fields and coordinates, ownership and claims,
// the unit queries, souls, and the hand-over of units, projectiles and
// emitters.
#include "game/level.h"

#include "engine/debug/log.h"
#include "game/collectible.h"
#include "game/factory.h"
#include "game/particleemitter.h"
#include "game/projectile.h"
#include "game/turret.h"
#include "game/unit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

using Engine::Graphics::ImagePtr;

namespace Game {

namespace {

// The column (or row) of a coordinate: rounded down, off the board for a
// field size of 0 and for what no int holds.
int32_t cellOf(float coordinate, int size)
{
    if (size <= 0)
        return -1;
    const float cell = std::floor(coordinate / static_cast<float>(size));
    if (!(cell >= static_cast<float>(INT32_MIN)))
        return INT32_MIN;
    if (cell >= static_cast<float>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(cell);
}

// Lowers an owner counter by one without letting it wrap.
void decrement(uint32_t& counter)
{
    if (counter > 0)
        --counter;
}

// Deletes every owned object of a list in list order and empties it.
template <class T> void deleteInOrder(std::vector<std::unique_ptr<T>>& list)
{
    for (std::unique_ptr<T>& object : list)
        object.reset();
    list.clear();
}

} // namespace

Level::Level()
    : soundSink(soundSinkOrDefault(nullptr))
{
}

Level::~Level() { clear(); }

void Level::setSoundSink(SoundSink sink) { soundSink = soundSinkOrDefault(std::move(sink)); }

void Level::playSound(const std::string& file) { soundSink(file, SOUND_VOLUME); }

bool Level::create(int width, int height)
{
    clear();
    tileNeutral = ImagePtr(std::string("image/tile_neutral.png"));
    if (!tileNeutral)
        return false;
    tilePlayer = ImagePtr(std::string("image/tile_player_turret.png"));
    if (!tilePlayer)
        return false;
    tileEnemy = ImagePtr(std::string("image/tile_enemy.png"));
    if (!tileEnemy)
        return false;
    return resize(width, height);
}

void Level::clear()
{
    for (auto& row : fields) {
        for (std::unique_ptr<Field>& field : row) {
            delete field->building;
            field.reset();
        }
    }
    fields.clear();
    paths.clear();
    unitGrid.release();
    // Projectiles first: a homing one gives its count back to its unit.
    deleteInOrder(projectiles);
    deleteInOrder(units);
    deleteInOrder(souls);
    deleteInOrder(particleEmitters);
    tileNeutral.reset();
    tilePlayer.reset();
    tileEnemy.reset();
}

bool Level::resize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    for (int y = 0; y < static_cast<int>(fields.size()); ++y) {
        for (int x = 0; x < static_cast<int>(fields[y].size()); ++x) {
            if (y >= height || x >= width)
                dropField(FieldPos(x, y));
        }
    }
    fields.resize(height);
    for (auto& row : fields) {
        if (static_cast<int>(row.size()) > width)
            row.resize(width);
        while (static_cast<int>(row.size()) < width)
            row.push_back(std::make_unique<Field>());
    }
    refreshBuildings();
    computePaths();
    return true;
}

void Level::dropField(const FieldPos& pos)
{
    Field* field = getField(pos);
    // No claims refreshed and no paths recomputed here: resize does both
    // once the board has its new size.
    if (field->building)
        deleteBuilding(*field);
    setOwner(pos, Owner::NEUTRAL);
    field->claimCount = 0;
    for (auto& row : fields) {
        for (std::unique_ptr<Field>& other : row) {
            if (other->building)
                other->building->claimedFields.erase(field);
        }
    }
}

bool Level::addColumn() { return resize(getWidth() + 1, getHeight()); }

bool Level::addRow() { return resize(getWidth(), getHeight() + 1); }

Field* Level::getField(const FieldPos& pos)
{
    return const_cast<Field*>(static_cast<const Level*>(this)->getField(pos));
}

const Field* Level::getField(const FieldPos& pos) const
{
    if (pos.x < 0 || pos.y < 0 || fields.empty())
        return nullptr;
    if (pos.x >= static_cast<int64_t>(fields[0].size()) || pos.y >= static_cast<int64_t>(fields.size()))
        return nullptr;
    return fields[pos.y][pos.x].get();
}

int Level::getOwner(const FieldPos& pos) const
{
    const Field* field = getField(pos);
    return field ? field->owner : Owner::NEUTRAL;
}

int Level::getWidth() const { return fields.empty() ? 0 : static_cast<int>(fields[0].size()); }

int Level::getHeight() const { return static_cast<int>(fields.size()); }

int Level::getFieldWidth() const { return tileNeutral ? tileNeutral->getWidth() : 0; }

int Level::getFieldHeight() const { return tileNeutral ? tileNeutral->getHeight() : 0; }

float Level::getFieldDiagonal() const
{
    const int w = getFieldWidth();
    const int h = getFieldHeight();
    return std::sqrt(static_cast<float>(w * w + h * h));
}

Vec4 Level::fieldCentre(const FieldPos& pos) const
{
    const float w = static_cast<float>(getFieldWidth());
    const float h = static_cast<float>(getFieldHeight());
    return Vec4(
        static_cast<float>(pos.x) * w + 0.5f * w, static_cast<float>(pos.y) * h + 0.5f * h, 0.0f, 0.0f);
}

FieldPos Level::fieldAt(const Vec4& point) const
{
    return FieldPos(cellOf(point.x, getFieldWidth()), cellOf(point.y, getFieldHeight()));
}

Field* Level::pickField(const Vec4& origin, const Vec4& direction, FieldPos& out)
{
    if (direction.z == 0.0f)
        return nullptr;
    const float t = origin.z / direction.z;
    const float px = origin.x - t * direction.x;
    if (px < 0.0f)
        return nullptr;
    const float py = origin.y - t * direction.y;
    if (py < 0.0f)
        return nullptr;
    const FieldPos pos = fieldAt(Vec4(px, py, 0.0f, 0.0f));
    Field* field = getField(pos);
    if (field)
        out = pos;
    return field;
}

Field* Level::pickField(const Vec4& origin, const Vec4& direction)
{
    FieldPos unused;
    return pickField(origin, direction, unused);
}

bool Level::setOwner(const FieldPos& pos, int owner)
{
    Field* field = getField(pos);
    if (!field)
        return false;
    if (field->owner == owner)
        return true;
    // Between the two sides a field always passes through neutral.
    if ((field->owner == Owner::PLAYER && owner == Owner::ENEMY)
        || (field->owner == Owner::ENEMY && owner == Owner::PLAYER))
        return false;
    if (field->owner == Owner::PLAYER)
        decrement(playerFieldCount);
    else if (field->owner == Owner::ENEMY)
        decrement(enemyFieldCount);
    field->owner = owner;
    if (owner == Owner::PLAYER)
        ++playerFieldCount;
    else if (owner == Owner::ENEMY)
        ++enemyFieldCount;
    return true;
}

bool Level::claimField(const FieldPos& pos, int owner)
{
    Field* field = getField(pos);
    if (!field)
        return false;
    if (field->owner == Owner::NEUTRAL) {
        field->claimCount = 1;
        return setOwner(pos, owner);
    }
    if (field->owner != owner)
        return false;
    ++field->claimCount;
    return true;
}

bool Level::releaseField(const FieldPos& pos, int owner)
{
    Field* field = getField(pos);
    if (!field || field->owner != owner)
        return false;
    --field->claimCount;
    if (field->claimCount <= 0)
        setOwner(pos, Owner::NEUTRAL);
    return true;
}

void Level::refreshBuildings()
{
    for (auto& row : fields) {
        for (std::unique_ptr<Field>& field : row) {
            if (field->building)
                field->building->claimFields();
        }
    }
}

bool Level::highlightField(const FieldPos& pos)
{
    Field* field = getField(pos);
    if (!field)
        return false;
    field->highlight = true;
    return true;
}

const ImagePtr& Level::tileFor(const Field& field) const
{
    if (field.owner == Owner::ENEMY)
        return tileEnemy;
    // A tulben field shows the neutral ground it grows on.
    const bool tulbens = field.building && field.building->getType() == Turret::TULBEN_FIELD;
    if (field.owner == Owner::PLAYER && !tulbens)
        return tilePlayer;
    return tileNeutral;
}

float Level::getFieldIncome() const { return static_cast<float>(playerFieldCount) * 0.005f; }

namespace {

// A unit stands on a field when it is within a field's diagonal of the
// centre (the cheap test first) and its position lies in the field.
bool standsOn(const Level& level, const Unit& unit, const FieldPos& pos, const Vec4& centre, float diagonal)
{
    return (unit.position - centre).length4() <= diagonal && level.fieldAt(unit.position) == pos;
}

} // namespace

FieldPos Level::gridCell(const Unit& unit) const
{
    // A unit with a coordinate that is not a number or infinite goes with
    // those off the board, which every range walk visits: its distance to
    // anything may not be a number either.
    const Vec4& at = unit.position;
    if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z) || !std::isfinite(at.w))
        return FieldPos(-1, -1);
    return fieldAt(at);
}

namespace {

// The living enemies, the units that towers, mines and area shots aim at.
bool isLivingEnemy(Unit& unit) { return unit.health > 0.0f && unit.getKind() != Unit::ACOLYTE; }

} // namespace

template <class Visit> void Level::visitUnitsOn(const FieldPos& pos, Visit visit) const
{
    const Vec4 centre = fieldCentre(pos);
    const float diagonal = getFieldDiagonal();
    const auto standing = [&](Unit& unit) {
        if (standsOn(*this, unit, pos, centre, diagonal))
            visit(unit);
    };
    // Only units filed in the field itself can stand on it.
    if (unitGrid.covers(units.size()) && getField(pos) && pos.z == 0 && pos.w == 0) {
        unitGrid.forEachIn(pos.x, pos.y, standing);
        return;
    }
    for (const std::unique_ptr<Unit>& unit : units)
        standing(*unit);
}

template <class Keep, class Visit>
void Level::visitUnitsNear(const Vec4& point, float range, Keep keep, Visit visit) const
{
    // A unit within range lies within range along x and along y too; one
    // field more on each side covers what rounding may add. The distances
    // from a point that is not finite in every coordinate are infinite or
    // not numbers, which no box round x and y bounds: the whole list answers.
    if (unitGrid.covers(units.size()) && std::isfinite(point.x) && std::isfinite(point.y)
        && std::isfinite(point.z) && std::isfinite(point.w) && std::isfinite(range)) {
        const FieldPos low = fieldAt(Vec4(point.x - range, point.y - range, 0.0f, 0.0f));
        const FieldPos high = fieldAt(Vec4(point.x + range, point.y + range, 0.0f, 0.0f));
        unitGrid.forEachNear(static_cast<int64_t>(low.x) - 1, static_cast<int64_t>(low.y) - 1,
            static_cast<int64_t>(high.x) + 1, static_cast<int64_t>(high.y) + 1, keep, visit);
        return;
    }
    for (const std::unique_ptr<Unit>& unit : units) {
        if (keep(*unit))
            visit(*unit);
    }
}

bool Level::isUnitOnField(const FieldPos& pos) const
{
    bool found = false;
    visitUnitsOn(pos, [&found](Unit&) { found = true; });
    return found;
}

bool Level::isLivingUnitOnField(const FieldPos& pos) const
{
    bool found = false;
    visitUnitsOn(pos, [&found](Unit& unit) { found = found || unit.health > 0.0f; });
    return found;
}

int Level::countUnitsOnField(const FieldPos& pos) const
{
    int enemies = 0;
    int players = 0;
    return countUnitsOnField(pos, enemies, players);
}

int Level::countUnitsOnField(const FieldPos& pos, int& enemies, int& players) const
{
    enemies = 0;
    players = 0;
    visitUnitsOn(pos, [&enemies, &players](Unit& unit) {
        if (unit.getKind() == Unit::ACOLYTE)
            ++players;
        else
            ++enemies;
    });
    return enemies + players;
}

void Level::unitsOnField(const FieldPos& pos, std::vector<Unit*>& out) const
{
    out.clear();
    visitUnitsOn(pos, [&out](Unit& unit) { out.push_back(&unit); });
}

bool Level::unitsInRange(const Vec4& point, float range, std::vector<Unit*>& out) const
{
    out.clear();
    const auto inRange
        = [&](Unit& unit) { return isLivingEnemy(unit) && (unit.position - point).length4() <= range; };
    visitUnitsNear(point, range, inRange, [&out](Unit& unit) { out.push_back(&unit); });
    return !out.empty();
}

Unit* Level::findTarget(const Vec4& point, float range, UnitOrder order) const
{
    Unit* best = nullptr;
    // Not "within": a distance that is not a number is not beyond range.
    const auto notBeyond
        = [&](Unit& unit) { return isLivingEnemy(unit) && !((unit.position - point).length4() > range); };
    visitUnitsNear(point, range, notBeyond, [&best, order](Unit& unit) {
        if (!best || order(&unit, best))
            best = &unit;
    });
    return best;
}

bool Level::addCollectible(const Vec4& position, float value)
{
    auto soul = std::make_unique<Collectible>();
    if (!soul->init(position, value)) {
        Log::warning(LOG_HERE, "Nie udalo sie zainicjowac zbierajki");
        return false;
    }
    ++unclaimedSouls;
    souls.push_back(std::move(soul));
    return true;
}

Collectible* Level::claimCollectible()
{
    if (unclaimedSouls == 0)
        return nullptr;
    for (std::unique_ptr<Collectible>& soul : souls) {
        if (!soul->claimed) {
            soul->claimed = true;
            --unclaimedSouls;
            return soul.get();
        }
    }
    return nullptr;
}

void Level::releaseCollectible(Collectible* soul)
{
    if (!soul || !soul->claimed)
        return;
    soul->claimed = false;
    ++unclaimedSouls;
}

bool Level::spawnUnit(int kind, const FieldPos& pos, const void* extra, float hp, float speed)
{
    const Field* field = getField(pos);
    if (!field)
        return false;
    if (field->building && !field->building->isWalkable()) {
        Log::warning(LOG_HERE, "Pole %d,%d jest juz zajete i nie mozna po nim chodzic", pos.x, pos.y);
        return false;
    }
    std::unique_ptr<Unit> unit = makeUnit(kind);
    if (!unit) {
        Log::error(LOG_HERE, "Nie udalo sie utworzyc jednostki");
        return false;
    }
    if (!unit->init(this, pos, extra)) {
        Log::warning(LOG_HERE, "Nie udalo sie zainicjowac jednostki");
        return false;
    }
    unit->health = hp;
    unit->maxHealth = hp;
    unit->speed = speed;
    unitGrid.add(unit.get(), gridCell(*unit));
    units.push_back(std::move(unit));
    return true;
}

bool Level::addProjectile(Projectile* projectile)
{
    if (!projectile)
        return false;
    projectiles.emplace_back(projectile);
    return true;
}

bool Level::addParticleEmitter(ParticleEmitter* emitter)
{
    if (!emitter)
        return false;
    particleEmitters.emplace_back(emitter);
    return true;
}

bool Level::addParticleBurst(int mode, const Vec4& position, float duration, const std::string& spriteFile,
    float rate, float spread, float minSpeed, float maxSpeed, float lifetime)
{
    auto emitter = std::make_unique<ParticleEmitter>();
    const bool ready = emitter->init(mode, position, duration, Engine::Graphics::SpriteInstance(spriteFile),
        rate, spread, minSpeed, maxSpeed, lifetime);
    if (!ready)
        emitter->remaining = 0.0f;
    addParticleEmitter(emitter.release());
    return ready;
}

} // namespace Game
