#include "support/lategameboard.h"

#include "game/level.h"
#include "game/particleemitter.h"
#include "game/rules.h"
#include "game/spawnerwave.h"
#include "game/tspawner.h"
#include "game/turret.h"
#include "game/unit.h"

#include <memory>

using Game::FieldPos;
using Game::Level;
using Game::Turret;
using Game::Unit;

namespace {

// The player's columns, and the first column enemies are sent from.
constexpr int PLAYER_COLUMNS = 14;
constexpr int ENEMY_COLUMN = 12;
// The late waves: health and light speed of row 44.
constexpr int LATE_WAVE = 44;

// What stands on a player field: towers in three broken walls, mines
// between them, tulben fields on every third of the rest and along the
// front.
int typeAt(int x, int y)
{
    if (x % 4 == 2 && y % 5 != 4)
        return (x + y) % 3 == 0 ? Turret::AREA_OF_EFFECT : Turret::SINGLE_TARGET;
    if ((x + 2 * y) % 7 == 3)
        return Turret::MINE;
    if ((x + y) % 3 == 0 || x == PLAYER_COLUMNS - 1)
        return Turret::TULBEN_FIELD;
    return -1;
}

bool buildPlayerSide(Level& level)
{
    for (int y = 0; y < LateGameBoard::SIZE; ++y) {
        for (int x = 0; x < PLAYER_COLUMNS; ++x)
            level.claimField(FieldPos(x, y), Game::Owner::PLAYER);
    }
    for (int y = 0; y < LateGameBoard::SIZE; ++y) {
        for (int x = 1; x < PLAYER_COLUMNS; ++x) {
            const int type = typeAt(x, y);
            if (type < 0)
                continue;
            const FieldPos pos(x, y);
            if (!level.buildTurret(pos, type))
                return false;
            // Upgraded as the play state upgrades.
            Turret* building = level.getField(pos)->building;
            if (building->canUpgrade()) {
                building->upgradeLevel = (x + y) % (building->maxUpgradeLevel + 1);
                building->claimFields();
            }
        }
    }
    return true;
}

// Burrows in the late waves: in NORMAL, about to send row 44.
bool buildBurrows(Level& level)
{
    const FieldPos burrows[] = { { 17, 2 }, { 17, 8 }, { 17, 14 }, { 19, 19 } };
    for (const FieldPos& pos : burrows) {
        if (!level.buildTurret(pos, Turret::SPAWNER))
            return false;
        auto* burrow = static_cast<Game::TSpawner*>(level.getField(pos)->building);
        burrow->state = Game::TSpawner::NORMAL;
        burrow->waveIndex = LATE_WAVE;
        burrow->wave = &Game::SpawnerWave::row(LATE_WAVE);
        burrow->spawned = 0;
        burrow->timer = 0.25f * static_cast<float>(pos.y % 4);
        burrow->spreadTimer = 1e6f;
        burrow->overchargeTimer = 1e6f;
    }
    return true;
}

} // namespace

FieldPos LateGameBoard::nextSendingField()
{
    const int columns = SIZE - ENEMY_COLUMN;
    const int index = sent++ % (columns * SIZE);
    return FieldPos(ENEMY_COLUMN + index % columns, (index / columns * 7) % SIZE);
}

void LateGameBoard::sendEnemy(Level& level)
{
    const Game::SpawnerWave& wave = Game::SpawnerWave::row(LATE_WAVE);
    const float diagonal = level.getFieldDiagonal();
    const bool armoured = sent % 3 == 0;
    const FieldPos from = nextSendingField();
    level.spawnUnit(armoured ? Unit::ARMORED : Unit::INFANTRY, from, nullptr, wave.hp,
        (armoured ? 0.5f : 0.9f) * diagonal);
}

int LateGameBoard::rules()
{
    using namespace Game::Rule;
    return ENEMY_SPAWNING | UPKEEP | ENEMY_PREFERS_TULBEN | ENEMY_AVOIDS_TOWERS | TRAMPLING;
}

bool LateGameBoard::build(Level& level)
{
    if (!level.create(SIZE, SIZE) || !level.buildTurret(FieldPos(0, 0), Turret::PLAYER_BASE))
        return false;
    if (!buildPlayerSide(level) || !buildBurrows(level))
        return false;
    level.resources = 1000.0f;
    sent = 0;
    for (int i = 0; i < ENEMIES; ++i)
        sendEnemy(level);
    return livingEnemies(level) == ENEMIES;
}

void LateGameBoard::refill(Level& level)
{
    for (int living = livingEnemies(level); living < ENEMIES; ++living)
        sendEnemy(level);
    const int missing = PARTICLES - liveParticles(level);
    if (missing <= 0)
        return;
    const FieldPos at = nextSendingField();
    level.addParticleBurst(Game::ParticleEmitter::FOUNTAIN, level.fieldCentre(at), 1.0f,
        "sprite/particle_spawn.xml", static_cast<float>(missing), 16.0f, 96.0f, 128.0f, 1.0f);
}

int LateGameBoard::livingEnemies(const Level& level)
{
    int living = 0;
    for (const std::unique_ptr<Unit>& unit : level.units) {
        if (unit->health > 0.0f && unit->getKind() != Unit::ACOLYTE)
            ++living;
    }
    return living;
}

int LateGameBoard::liveParticles(const Level& level)
{
    int live = 0;
    for (const std::unique_ptr<Game::ParticleEmitter>& emitter : level.particleEmitters)
        live += static_cast<int>(emitter->particles.size());
    return live;
}
