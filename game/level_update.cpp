// The level's simulation step, building and removal, and upkeep.
#include "game/level.h"

#include "engine/debug/log.h"
#include "game/collectible.h"
#include "game/factory.h"
#include "game/particleemitter.h"
#include "game/projectile.h"
#include "game/random.h"
#include "game/rules.h"
#include "game/tspawner.h"
#include "game/turret.h"
#include "game/unit.h"

#include <cstdint>

namespace Game {

namespace {

// Where each type may be built, by the owner of the field (neutral, player,
// enemy), and the warning when it may not: the base and tulben fields on
// neutral or player fields, towers and mines on player fields only, burrows
// on neutral or enemy fields.
struct Placement {
    bool allowed[3];
    const char* refusal;
};
constexpr const char* PLAYER_ON_ENEMY = "Nie mozna zbudowac wiezy gracza na polu przeciwnika";
constexpr const char* ONLY_PLAYER = "Mozna zbudowac tylko na polu gracza";
constexpr const char* ENEMY_ON_PLAYER = "Nie mozna zbudowac wiezy przeciwnika na polu gracza";
constexpr Placement PLACEMENT[Turret::TYPE_COUNT] = {
    { { true, true, false }, PLAYER_ON_ENEMY },
    { { true, true, false }, PLAYER_ON_ENEMY },
    { { false, true, false }, ONLY_PLAYER },
    { { false, true, false }, ONLY_PLAYER },
    { { false, true, false }, ONLY_PLAYER },
    { { true, false, true }, ENEMY_ON_PLAYER },
};

bool isPlayerType(int type) { return type >= Turret::PLAYER_BASE && type <= Turret::MINE; }

// Walks an owned list in order. visit(object) runs the object's step and
// says whether it stays; one that does not is unlinked and then deleted, so
// the list never holds a gap. Objects appended meanwhile are visited too.
template <class T, class Visit> void sweep(std::vector<std::unique_ptr<T>>& list, Visit visit)
{
    for (size_t i = 0; i < list.size();) {
        if (visit(*list[i])) {
            ++i;
            continue;
        }
        std::unique_ptr<T> finished = std::move(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Steps every object of the list that lives (by `living`) and lets the
// others go.
template <class T, class Living>
void stepLiving(std::vector<std::unique_ptr<T>>& list, float dt, Living living)
{
    sweep(list, [dt, living](T& object) {
        if (!living(object))
            return false;
        object.update(dt);
        return true;
    });
}

} // namespace

Turret* Level::playerBase() const
{
    const Field* field = getField(FieldPos(0, 0));
    return field ? field->building : nullptr;
}

void Level::update(float dt)
{
    // The units stand still while the buildings and later the projectiles
    // ask who stands where: the questions go to the units filed by field.
    fileUnits();
    updateFields(dt);
    payUpkeep(dt);
    placeSpawner(dt);
    unitGrid.release();
    updateUnits(dt);
    fileUnits();
    updateProjectiles(dt);
    unitGrid.release();
    updateSouls(dt);
    updateParticleEmitters(dt);
}

void Level::fileUnits()
{
    unitGrid.start(getWidth(), getHeight());
    for (const std::unique_ptr<Unit>& unit : units)
        unitGrid.add(unit.get(), gridCell(*unit));
    unitGrid.seal();
}

void Level::updateFields(float dt)
{
    const float diagonal = getFieldDiagonal();
    // The grid keeps its size during the step, so the records stay; what
    // stands on them may change under any building's update.
    for (int y = 0; y < getHeight(); ++y) {
        for (int x = 0; x < getWidth(); ++x) {
            const FieldPos pos(x, y);
            Field* field = fields[y][x].get();
            if (field->highlight)
                addParticleBurst(ParticleEmitter::RING, fieldCentre(pos), 0.5f, "sprite/particle_yellow.xml",
                    100.0f, 0.25f * diagonal, 90.0f, 96.0f, 0.25f);
            if (!field->building)
                continue;
            field->building->update(dt);
            Turret* building = field->building;
            if (building && !(building->health > 0.0f) && building->getType() != Turret::PLAYER_BASE)
                removeTurret(pos, true);
        }
    }
}

void Level::payUpkeep(float dt)
{
    resources -= dt * getUpkeep(!hasRule(Rule::UPKEEP));
    if (!(resources < 0.0f))
        return;
    // A debt is never kept: with loss of health the base pays it.
    Turret* base = playerBase();
    if (base && hasRule(Rule::HEALTH_LOSS))
        base->health += resources;
    resources = 0.0f;
}

void Level::placeSpawner(float dt)
{
    const int64_t fieldCount = static_cast<int64_t>(getWidth()) * getHeight();
    if (spawnerCount != 0 || playerFieldCount >= fieldCount) {
        spawnerTimer = 0.0f;
        return;
    }
    if (spawnerTimer < 15.0f) {
        spawnerTimer += dt;
        return;
    }
    // The draws repeat every 0.25 s until a field far enough from the
    // player comes up.
    spawnerTimer = 14.75f;
    const int x = Random::next() % getWidth();
    const int y = Random::next() % getHeight();
    const FieldPos pos(x, y);
    if (!TSpawner::isClearOfPlayer(*this, pos)) {
        Log::debug(LOG_HERE, "Wylosowano: %d,%d: gracz w poblizu", x, y);
        return;
    }
    if (buildTurret(pos, Turret::SPAWNER))
        Log::info(LOG_HERE, "Wstawiono spawner");
    spawnerTimer = 0.0f;
}

void Level::updateUnits(float dt)
{
    // Once the base has fallen and the player has almost nothing left
    // standing, every unit wastes away.
    const Turret* base = playerBase();
    const int64_t buildingsLeft = static_cast<int64_t>(playerBuildingCount) - tulbenFieldCount;
    const bool attrition = base && !(base->health > 0.0f) && buildingsLeft <= 3;
    sweep(units, [dt, attrition](Unit& unit) {
        if (attrition)
            unit.hit(Unit::DAMAGE_SINGLE, dt * 0.5f);
        // A dead unit that is still aimed at stays until it is let go.
        if (!(unit.health > 0.0f) && !(unit.refCount > 0))
            return false;
        unit.update(dt);
        return true;
    });
}

void Level::updateProjectiles(float dt)
{
    stepLiving(projectiles, dt, [](const Projectile& projectile) { return projectile.alive; });
}

void Level::updateSouls(float dt)
{
    stepLiving(souls, dt, [](const Collectible& soul) { return soul.alive; });
}

void Level::updateParticleEmitters(float dt)
{
    stepLiving(particleEmitters, dt, [](const ParticleEmitter& emitter) { return emitter.isActive(); });
}

bool Level::buildTurret(const FieldPos& pos, int type)
{
    Field* field = getField(pos);
    if (!field)
        return false;
    if (field->building) {
        Log::warning(LOG_HERE, "Pole %d,%d jest juz zajete", pos.x, pos.y);
        return false;
    }
    const float cost = Turret::getBuildCost(type);
    if (hasRule(Rule::BUILD_COSTS) && cost > resources) {
        Log::warning(LOG_HERE, "Brak wystarczajacych zasobow (%.2f -> %.2f)", resources, cost);
        return false;
    }
    if (isLivingUnitOnField(pos)) {
        Log::warning(LOG_HERE, "Jednostki stoja na polu %d,%d", pos.x, pos.y);
        return false;
    }
    if (type < 0 || type >= Turret::TYPE_COUNT) {
        Log::error(LOG_HERE, "Nie udalo sie utworzyc wiezy");
        return false;
    }
    const int owner = field->owner;
    if (owner < Owner::NEUTRAL || owner > Owner::ENEMY || !PLACEMENT[type].allowed[owner]) {
        Log::warning(LOG_HERE, "%s", PLACEMENT[type].refusal);
        return false;
    }

    Turret* building = makeTurret(type).release();
    countBuilt(type);
    field->building = building;
    if (!building->load()) {
        Log::warning(LOG_HERE, "Nie udalo sie zainicjowac wiezy");
        takeBack(pos);
        return false;
    }
    if (!building->place(this, pos)) {
        Log::warning(LOG_HERE, "Nie udalo sie umiescic wiezy w poziomie");
        takeBack(pos);
        return false;
    }
    building->claimFields();
    refreshBuildings();
    if (!computePaths()) {
        playSound(ERROR_SOUND);
        if (type != Turret::SPAWNER) {
            Log::warning(LOG_HERE, "Nie mozna umiescic wiezy w %d,%d", pos.x, pos.y);
            takeBack(pos);
            return false;
        }
        // A burrow that cannot reach the base stays where it was put.
        Log::warning(LOG_HERE, "Wstawianie spawnera, brak dojścia do bazy gracza");
    }
    if (hasRule(Rule::BUILD_COSTS))
        resources -= Turret::getBuildCost(building->getType());
    if (type == Turret::SINGLE_TARGET || type == Turret::AREA_OF_EFFECT || type == Turret::MINE)
        playSound(CLICK_SOUND);
    return true;
}

void Level::takeBack(const FieldPos& pos)
{
    if (!removeBuilding(pos, false))
        Log::error(LOG_HERE, "...i nie udalo sie tez jej skasowac, AAAAaaaaa");
}

bool Level::removeTurret(const FieldPos& pos, bool force)
{
    const Field* field = getField(pos);
    if (!field || !field->building)
        return false;
    // The base stands from the start of a game to its end.
    if (field->building->getType() == Turret::PLAYER_BASE) {
        Log::warning(LOG_HERE, "Nie mozna usunac bazy gracza");
        return false;
    }
    return removeBuilding(pos, !force && hasRule(Rule::BUILD_COSTS));
}

bool Level::removeBuilding(const FieldPos& pos, bool charge)
{
    Field* field = getField(pos);
    if (!field || !field->building)
        return false;
    Turret* building = field->building;
    const int type = building->getType();
    const float cost = Turret::getRemoveCost(type, building->upgradeLevel);
    if (charge && cost > resources) {
        Log::warning(LOG_HERE, "Brak wystarczajacych zasobow");
        return false;
    }
    if (charge)
        resources -= cost;
    deleteBuilding(*field);
    refreshBuildings();
    computePaths();
    return true;
}

void Level::deleteBuilding(Field& field)
{
    Turret* building = field.building;
    countRemoved(building->getType());
    building->releaseFields();
    delete building;
    field.building = nullptr;
}

void Level::countBuilt(int type)
{
    if (isPlayerType(type))
        ++playerBuildingCount;
    if (type == Turret::TULBEN_FIELD)
        ++tulbenFieldCount;
    if (type == Turret::SPAWNER)
        ++spawnerCount;
}

void Level::countRemoved(int type)
{
    if (type == Turret::TULBEN_FIELD && tulbenFieldCount > 0)
        --tulbenFieldCount;
    uint32_t& counter = isPlayerType(type) ? playerBuildingCount : spawnerCount;
    if (counter > 0) {
        --counter;
        return;
    }
    if (isPlayerType(type))
        Log::warning(LOG_HERE, "Licznik wiez gracza zszedl ponizej zera");
    else
        Log::warning(LOG_HERE, "Licznik wiez przeciwnika zszedl ponizej zera");
}

float Level::getUpkeep(bool minesOnly) const
{
    float sum = 0.0f;
    for (const auto& row : fields) {
        for (const std::unique_ptr<Field>& field : row) {
            Turret* building = field->building;
            if (building && (!minesOnly || building->getType() == Turret::MINE))
                sum += building->getUpkeep();
        }
    }
    if (!minesOnly)
        sum += getFieldIncome();
    // With no burrow on the board everything costs half as much again.
    return spawnerCount == 0 ? sum * 1.5f : sum;
}

} // namespace Game
