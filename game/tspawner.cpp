#include "game/tspawner.h"

#include "engine/debug/log.h"
#include "game/level.h"
#include "game/particleemitter.h"
#include "game/random.h"
#include "game/rules.h"
#include "game/spawnerwave.h"
#include "game/unit.h"

#include <string>

namespace Game {

namespace {

// The four fields a burrow holds round its own, in the order of its claims.
constexpr int NEIGHBOURS[4][2] = { { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 } };

// Seconds of the fountain a new burrow stands in before its first wave.
constexpr float SPAWNING_TIME = 15.0f;
// Seconds before the first wave after (re-)entering NORMAL: row 0's pause.
constexpr float FIRST_PAUSE = 5.0f;
// Seconds between the tests of a burrow that sends no waves.
constexpr float IDLE_INTERVAL = 1.0f;
// Seconds of the spreading animation before the burrow colonises, and of
// the rest after it.
constexpr float SPREADING_TIME = 15.0f;
constexpr float SPREAD_REST = 9.9f;
// Random tries before the block is scanned field by field.
constexpr int SPREAD_TRIES = 16;
// A burrow that has colonised twice does not spread any more.
constexpr int LAST_SPREADING_GENERATION = 1;
// Below this health a burrow panics; a panic it survives leaves it at
// RECOVERED_HEALTH.
constexpr float PANIC_HEALTH = 0.5f;
constexpr float RECOVERED_HEALTH = 0.75f;
// A panic sends the running wave this many times over, that many times as
// fast, with doubled health.
constexpr int PANIC_ROUNDS = 4;
// An overcharge needs more burrows than this round it and a wave this late.
constexpr int OVERCHARGE_CROWD = 4;
constexpr int OVERCHARGE_WAVE = 38;
// Seconds of overcharge cooldown, counted down in NORMAL.
constexpr float OVERCHARGE_COOLDOWN = 60.0f;
// Crusades 0 to LAST_CRUSADE; the first sends FIRST_CRUSADE units, each
// later one two more in the running count; after the last the burrow
// gives up CRUSADE_COST of its health.
constexpr int LAST_CRUSADE = 10;
constexpr int FIRST_CRUSADE = 10;
constexpr float CRUSADE_COST = 0.4f;

// A count-down that stops once it has run out.
void runDown(float& seconds, float dt)
{
    if (seconds > 0.0f)
        seconds -= dt;
}

// Whether test(field) holds for some field of the 3x3 block centred on pos;
// fields off the board are skipped.
template <class Test> bool anyAround(const Level& level, const FieldPos& pos, Test test)
{
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const Field* field = level.getField(FieldPos(pos.x + dx, pos.y + dy));
            if (field && test(*field))
                return true;
        }
    }
    return false;
}

bool holds(const Field& field, int type) { return field.building && field.building->getType() == type; }

} // namespace

TSpawner::TSpawner()
    : Turret(0)
{
}

bool TSpawner::load()
{
    if (sprite.sprite)
        Log::error(LOG_HERE, "%p: already init'ed", static_cast<void*>(this));
    if (!loadSprite(sprite, "sprite/turret_spawner.xml", "Nie udalo sie wczytac sprite")
        || !loadSprite(overchargeSprite, "sprite/turret_spawner_overcharge.xml",
            "Nie udalo sie wczytac sprite (overcharge)"))
        return false;
    state = INIT;
    return true;
}

bool TSpawner::place(Level* where, const FieldPos& pos) { return placeLogged(where, pos); }

bool TSpawner::claimFields()
{
    if (!claimOwnField(Owner::ENEMY))
        return false;
    // A neighbour of the player stays the player's.
    for (const auto& offset : NEIGHBOURS)
        claimField(FieldPos(position.x + offset[0], position.y + offset[1]), Owner::ENEMY);
    return true;
}

bool TSpawner::releaseFields()
{
    // A burrow taken back before it ever held its field gives nothing back.
    if (!level || claimedFields.empty())
        return true;
    // Straight on the level: each of the five enemy fields loses one claim,
    // whether or not this burrow's own claim on it had succeeded.
    level->releaseField(position, Owner::ENEMY);
    for (const auto& offset : NEIGHBOURS)
        level->releaseField(FieldPos(position.x + offset[0], position.y + offset[1]), Owner::ENEMY);
    claimedFields.clear();
    return true;
}

void TSpawner::update(float dt)
{
    sprite.update(dt);
    overchargeSprite.update(dt);
    // A spent burrow goes in this step; one never placed has no world.
    if (!(health > 0.0f) || !level)
        return;
    runDown(timer, dt);
    switch (state) {
    case INIT:
        initStateSpawning();
        break;
    case SPAWNING:
        if (!(timer > 0.0f))
            initStateNormal();
        break;
    case NORMAL:
        updateStateNormal(dt);
        break;
    case SPREADING:
    case SPREAD:
        updateStateSpreading();
        break;
    case PANIC:
        updateStatePanic();
        break;
    case OVERCHARGE:
        runDown(spreadTimer, dt);
        if (!(timer > 0.0f))
            spawnCrusadeUnit();
        break;
    default:
        break;
    }
}

void TSpawner::enter(int next, const char* entry)
{
    Log::debug(LOG_HERE, "%p: state change (from: %d to: %s)", static_cast<void*>(this), state, entry);
    sprite.setAnimation(0);
    state = next;
}

void TSpawner::initStateSpawning()
{
    enter(SPAWNING, "initStateSpawning");
    waveIndex = 0;
    spawned = 0;
    wave = &SpawnerWave::row(0);
    timer = SPAWNING_TIME;
    level->addParticleBurst(ParticleEmitter::FOUNTAIN, level->fieldCentre(position), SPAWNING_TIME,
        "sprite/particle_spawn.xml", 4.0f, 4.0f, 96.0f, 128.0f, 2.5f);
}

void TSpawner::initStateNormal()
{
    enter(NORMAL, "initStateNormal");
    waveIndex = 0;
    spawned = 0;
    wave = &SpawnerWave::row(0);
    timer = FIRST_PAUSE;
    spreadTimer = firstSpreadDelay(level->spawnerCount, generation);
}

void TSpawner::initStateSpreading()
{
    if (!hasRule(Rule::ENEMY_EXPANSION))
        return;
    enter(SPREADING, "initStateSpreading");
    sprite.setAnimation(std::string("spreading"));
    waveIndex = 0;
    wave = &SpawnerWave::row(0);
    timer = SPREADING_TIME;
    spawned = 0;
}

void TSpawner::initStatePanic()
{
    enter(PANIC, "initStatePanic");
    // The panic goes on with the wave that was running.
    if (wave) {
        timer = wave->pause;
    } else {
        waveIndex = 0;
        spawned = 0;
        wave = &SpawnerWave::row(0);
        timer = FIRST_PAUSE;
    }
    const float duration = static_cast<float>(wave->total()) * wave->interval * 0.25f + wave->pause;
    level->addParticleBurst(ParticleEmitter::RING, level->fieldCentre(position), duration,
        "sprite/particle_red.xml", 100.0f, 8.0f, 200.0f, 250.0f, 1.0f);
}

void TSpawner::initStateOvercharge()
{
    enter(OVERCHARGE, "initStateOvercharge");
    timer = 0.0f;
    waveIndex = 0;
    spawned = 0;
    wave = &SpawnerWave::row(0);
    overchargeTimer = OVERCHARGE_COOLDOWN;
}

void TSpawner::initStateFinished() { enter(FINISHED, "initStateFinished"); }

void TSpawner::updateStateNormal(float dt)
{
    runDown(spreadTimer, dt);
    runDown(overchargeTimer, dt);
    if (timer > 0.0f)
        return;
    if (baseHasFallen()) {
        initStateFinished();
        return;
    }
    if (!isFreeOfAreaTowers(*level, position) || health < PANIC_HEALTH) {
        initStatePanic();
        return;
    }
    if (hasRule(Rule::ENEMY_EXPANSION) && !(spreadTimer > 0.0f)) {
        if (generation <= LAST_SPREADING_GENERATION && hasColonisableField()) {
            initStateSpreading();
            return;
        }
        // Nothing to colonise, or done colonising: the overcharge test is
        // skipped this time.
        spreadTimer = nextSpreadDelay(level->spawnerCount, generation);
    } else if (!(overchargeTimer > 0.0f) && countSpawnersAround(*level, position) > OVERCHARGE_CROWD
        && waveIndex >= OVERCHARGE_WAVE) {
        initStateOvercharge();
        return;
    }
    // Without enemy spawning the tests above run again every second.
    if (!hasRule(Rule::ENEMY_SPAWNING)) {
        timer = IDLE_INTERVAL;
        return;
    }
    const WaveStep step = stepWave(waveIndex, spawned, wave);
    timer = step.timer;
    if (step.sends)
        send(step.unit);
}

void TSpawner::updateStateSpreading()
{
    if (timer > 0.0f)
        return;
    if (state == SPREAD) {
        initStateNormal();
        return;
    }
    sprite.setAnimation(0);
    if (!hasColonisableField()) {
        initStateNormal();
        return;
    }
    if (spread()) {
        settle();
        return;
    }
    Log::warning(LOG_HERE, "Nie znaleziono pola zdatnego do zasiedlenia");
    if (!(overchargeTimer > 0.0f)) {
        Log::info(LOG_HERE, "SPREADING -> OVERCHARGE");
        initStateOvercharge();
        return;
    }
    settle();
}

bool TSpawner::spread()
{
    for (int i = 0; i < SPREAD_TRIES; ++i) {
        // Two draws, the column first.
        const int x = position.x + Random::next() % 5 - 2;
        const int y = position.y + Random::next() % 5 - 2;
        if (colonise(FieldPos(x, y)))
            return true;
    }
    Log::warning(LOG_HERE, "Nie udalo sie losowo znalezc dobrego pola do zasiedlenia, grrr");
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            if (colonise(FieldPos(position.x + dx, position.y + dy)))
                return true;
        }
    }
    return false;
}

bool TSpawner::colonise(const FieldPos& pos)
{
    if (!canColonise(*level, pos))
        return false;
    // The tulben field goes first and stays gone if the burrow cannot be
    // built; the field's building is read again after each call.
    const Field* field = level->getField(pos);
    if (holds(*field, TULBEN_FIELD))
        level->removeTurret(pos, true);
    if (!level->buildTurret(pos, SPAWNER)) {
        Log::warning(LOG_HERE, "Nie udalo sie zasiedlic pola %d,%d", pos.x, pos.y);
        return false;
    }
    Log::info(LOG_HERE, "Zasiedlono pole %d,%d (Zrodlo: %d,%d:%p)", pos.x, pos.y, position.x, position.y,
        static_cast<void*>(this));
    return true;
}

void TSpawner::settle()
{
    timer = SPREAD_REST;
    state = SPREAD;
    ++generation;
}

void TSpawner::updateStatePanic()
{
    if (timer > 0.0f)
        return;
    if (hasRule(Rule::ENEMY_SPAWNING) && spawned < PANIC_ROUNDS * wave->total()) {
        timer = wave->interval / PANIC_ROUNDS;
        send(panicUnit(*wave, waveIndex, spawned));
        ++spawned;
        return;
    }
    // The panic is over: a burrow that still has the player in its block
    // is destroyed (the level removes it in this step).
    if (isClearOfPlayer(*level, position)) {
        health = RECOVERED_HEALTH;
        initStateNormal();
    } else {
        health = 0.0f;
    }
}

void TSpawner::spawnCrusadeUnit()
{
    if (!isFreeOfAreaTowers(*level, position) || health < PANIC_HEALTH) {
        initStatePanic();
        return;
    }
    if (!hasRule(Rule::ENEMY_SPAWNING)) {
        timer = IDLE_INTERVAL;
        return;
    }
    // waveIndex counts the crusades; spawned runs on through all of them.
    const int crusade = waveIndex;
    if (crusade > LAST_CRUSADE) {
        health -= CRUSADE_COST;
        initStateNormal();
        return;
    }
    timer = crusadeInterval(crusade);
    send(crusadeUnit(level->playerBuildingCount));
    ++spawned;
    if (spawned >= FIRST_CRUSADE + 2 * crusade) {
        waveIndex = crusade + 1;
        timer *= 4.0f;
    }
}

void TSpawner::send(const Dispatch& unit)
{
    const int32_t extra[2] = { 0, 0 };
    level->spawnUnit(unit.kind, position, extra, unit.hp, unit.speed * level->getFieldDiagonal());
}

bool TSpawner::baseHasFallen() const
{
    const Field* home = level->getField(FieldPos(0, 0));
    return home && home->building && !(home->building->health > 0.0f);
}

bool TSpawner::isFreeOfAreaTowers(const Level& level, const FieldPos& pos)
{
    return !anyAround(level, pos, [](const Field& field) { return holds(field, AREA_OF_EFFECT); });
}

bool TSpawner::isClearOfPlayer(const Level& level, const FieldPos& pos)
{
    return !anyAround(level, pos,
        [](const Field& field) { return field.owner == Owner::PLAYER && !holds(field, TULBEN_FIELD); });
}

bool TSpawner::canColonise(const Level& level, const FieldPos& pos)
{
    const Field* field = level.getField(pos);
    return field && (!field->building || holds(*field, TULBEN_FIELD)) && isClearOfPlayer(level, pos);
}

int TSpawner::countSpawnersAround(const Level& level, const FieldPos& pos)
{
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const Field* field = level.getField(FieldPos(pos.x + dx, pos.y + dy));
            if ((dx != 0 || dy != 0) && field && holds(*field, SPAWNER))
                ++count;
        }
    }
    return count;
}

bool TSpawner::hasColonisableField() const
{
    if (!level)
        return false;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const bool corner = (dx == -2 || dx == 2) && (dy == -2 || dy == 2);
            if (!corner && canColonise(*level, FieldPos(position.x + dx, position.y + dy)))
                return true;
        }
    }
    return false;
}

} // namespace Game
