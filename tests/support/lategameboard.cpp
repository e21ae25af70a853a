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

// The late waves: health and light speed of row 44.
constexpr int LATE_WAVE = 44;
// Burrows stand on a lattice of this spacing in the free columns, from the
// third column from the right and the third row, and one in the far corner.
constexpr int BURROW_SPACING = 6;

} // namespace

LateGameBoard::LateGameBoard(int size)
    : side(size)
    , playerColumns(size * 14 / SIZE)
    , enemyColumn(size * 12 / SIZE)
{
}

int LateGameBoard::enemies() const { return ENEMIES * side * side / (SIZE * SIZE); }

int LateGameBoard::particles() const { return PARTICLES * side * side / (SIZE * SIZE); }

// Towers in broken walls, mines between them, tulben fields on every third
// of the rest and along the front. A tower's widest zone reaches four fields
// to each side, so walls stand only where that stays within the player's
// columns and the front.
int LateGameBoard::typeAt(int x, int y) const
{
    if (x % 4 == 2 && y % 5 != 4 && x + 4 <= playerColumns)
        return (x + y) % 3 == 0 ? Turret::AREA_OF_EFFECT : Turret::SINGLE_TARGET;
    if ((x + 2 * y) % 7 == 3)
        return Turret::MINE;
    if ((x + y) % 3 == 0 || x == playerColumns - 1)
        return Turret::TULBEN_FIELD;
    return -1;
}

bool LateGameBoard::buildPlayerSide(Level& level) const
{
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < playerColumns; ++x)
            level.claimField(FieldPos(x, y), Game::Owner::PLAYER);
    }
    for (int y = 0; y < side; ++y) {
        for (int x = 1; x < playerColumns; ++x) {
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
bool LateGameBoard::buildBurrows(Level& level) const
{
    for (int x = side - 3; x >= playerColumns; x -= BURROW_SPACING) {
        for (int y = 2; y < side - 3; y += BURROW_SPACING) {
            if (!buildBurrow(level, FieldPos(x, y)))
                return false;
        }
    }
    return buildBurrow(level, FieldPos(side - 1, side - 1));
}

bool LateGameBoard::buildBurrow(Level& level, const FieldPos& pos)
{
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
    return true;
}

FieldPos LateGameBoard::nextSendingField()
{
    const int columns = side - enemyColumn;
    const int index = sent++ % (columns * side);
    return FieldPos(enemyColumn + index % columns, (index / columns * 7) % side);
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
    if (!level.create(side, side) || !level.buildTurret(FieldPos(0, 0), Turret::PLAYER_BASE))
        return false;
    if (!buildPlayerSide(level) || !buildBurrows(level))
        return false;
    level.resources = 1000.0f;
    sent = 0;
    for (int i = 0; i < enemies(); ++i)
        sendEnemy(level);
    return livingEnemies(level) == enemies();
}

void LateGameBoard::refill(Level& level)
{
    for (int living = livingEnemies(level); living < enemies(); ++living)
        sendEnemy(level);
    const int missing = particles() - liveParticles(level);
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
