#include "game/uenemyarmored.h"

#include "game/level.h"

#include <algorithm>

namespace Game {

namespace {

// Waypoints walked without rest, the step of the rest (one per two fields)
// and its longest in steps.
constexpr int FIELDS_WITHOUT_REST = 4;
constexpr float REST_STEP = 0.25f;
constexpr int MOST_REST_STEPS = 10;

} // namespace

bool UEnemyArmored::init(Level* where, const FieldPos& field, const void*)
{
    return initAt(where, field, "sprite/unit_enemy_armored.xml");
}

float UEnemyArmored::restBefore(int n)
{
    if (n < FIELDS_WITHOUT_REST)
        return 0.0f;
    return static_cast<float>(std::min(((n - 3) >> 1) + 1, MOST_REST_STEPS)) * REST_STEP;
}

void UEnemyArmored::chooseWaypoint(const FieldPos& current, const Vec4& offset)
{
    aimAt(baseStands() ? level->nextFieldOnPath(current) : current, offset);
    const int n = fieldsWalked;
    fieldsWalked = n + 1;
    // Keeps its walking animation while it rests.
    if (n >= FIELDS_WITHOUT_REST)
        rest = restBefore(n);
}

} // namespace Game
