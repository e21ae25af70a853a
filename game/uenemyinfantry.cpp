#include "game/uenemyinfantry.h"

#include "game/level.h"
#include "game/random.h"
#include "game/rules.h"
#include "game/turret.h"

#include <algorithm>
#include <ctime>
#include <utility>

namespace Game {

namespace {

// Park and Miller's minimal standard generator: x <- 16807 x mod (2^31 - 1),
// giving 1 .. 2^31 - 2.
constexpr uint64_t SHUFFLE_MODULUS = 2147483647u;
constexpr uint64_t SHUFFLE_MULTIPLIER = 16807u;

uint32_t shuffleSeedFor(uint64_t value)
{
    const uint32_t seed = static_cast<uint32_t>(value % SHUFFLE_MODULUS);
    return seed == 0 ? 1u : seed;
}

// Shared by every light enemy, seeded with the time in seconds before the
// program entry runs.
uint32_t shuffleState = shuffleSeedFor(static_cast<uint64_t>(std::time(nullptr)));

uint32_t nextShuffleDraw()
{
    shuffleState = static_cast<uint32_t>(shuffleState * SHUFFLE_MULTIPLIER % SHUFFLE_MODULUS);
    return shuffleState;
}

// A uniform integer in [0, count): draws past the last whole multiple of
// count are drawn again, so no result is favoured.
uint32_t shuffleBelow(uint32_t count)
{
    constexpr uint32_t RANGE = static_cast<uint32_t>(SHUFFLE_MODULUS - 1);
    const uint32_t limit = RANGE - RANGE % count;
    uint32_t draw;
    do
        draw = nextShuffleDraw() - 1;
    while (draw >= limit);
    return draw % count;
}

// Seconds a light enemy stands at each point of a tulben field, and its
// standing animation.
constexpr float TULBEN_PAUSE = 0.5f;
constexpr int STANDING = 0;

bool bearsTulbens(const Field* field)
{
    return field && field->building && field->building->getType() == Turret::TULBEN_FIELD
        && field->building->upgradeLevel > 0;
}

// +1 for an even draw, -1 for an odd one.
int stepFor(int draw) { return draw % 2 == 0 ? 1 : -1; }

} // namespace

bool UEnemyInfantry::init(Level* where, const FieldPos& field, const void*)
{
    return initAt(where, field, "sprite/unit_enemy_infantry.xml");
}

void UEnemyInfantry::seedShuffle(uint32_t seed) { shuffleState = shuffleSeedFor(seed); }

void UEnemyInfantry::shuffle(FieldPos (&fields)[4])
{
    for (uint32_t i = 3; i > 0; --i)
        std::swap(fields[i], fields[shuffleBelow(i + 1)]);
}

void UEnemyInfantry::chooseWaypoint(const FieldPos& current, const Vec4& offset)
{
    if (bearsTulbens(level->getField(current))) {
        // Circles inside the field until its tulbens are eaten.
        pause = TULBEN_PAUSE;
        sprite.setAnimation(STANDING);
        aimAt(current, offset);
        return;
    }
    if (!baseStands()) {
        aimAt(wanderFrom(current), offset);
        return;
    }
    FieldPos target;
    if (!hasRule(Rule::ENEMY_PREFERS_TULBEN) || !tulbenNextTo(current, target))
        target = level->nextFieldOnPath(current);
    aimAt(target, offset);
}

FieldPos UEnemyInfantry::wanderFrom(const FieldPos& current) const
{
    const int stepY = stepFor(Random::next());
    const int stepX = stepFor(Random::next());
    const int x = std::clamp(current.x + stepX, 0, std::max(level->getWidth() - 1, 0));
    const int y = std::clamp(current.y + stepY, 0, std::max(level->getHeight() - 1, 0));
    return FieldPos(x, y);
}

bool UEnemyInfantry::tulbenNextTo(const FieldPos& current, FieldPos& out) const
{
    FieldPos neighbours[4] = { FieldPos(current.x - 1, current.y), FieldPos(current.x + 1, current.y),
        FieldPos(current.x, current.y - 1), FieldPos(current.x, current.y + 1) };
    shuffle(neighbours);
    for (const FieldPos& pos : neighbours) {
        if (bearsTulbens(level->getField(pos))) {
            out = pos;
            return true;
        }
    }
    return false;
}

} // namespace Game
