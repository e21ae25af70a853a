/*
 * Advances the level in fixed STEP increments. After each step it compares every unit's refCount
 * with the things that actually hold the unit: buildings whose target is that unit, and
 * single-target projectiles aimed at it. The first mismatch records one failure and stops further
 * checks, so a broken count is reported once, at the step where it first appears.
 */
#include "support/timelinefixture.h"

#include "game/level.h"
#include "game/psingletarget.h"
#include "game/turret.h"
#include "game/uenemyinfantry.h"
#include "game/unit.h"

#include <memory>

using Game::Level;
using Game::Unit;

void TimelineTest::SetUp()
{
    BurrowTest::SetUp();
    // Seeded after the base SetUp, so that the light enemies' shuffle repeats from run to run as
    // well.
    Game::UEnemyInfantry::seedShuffle(1);
}

int TimelineTest::holdersOf(const Level& level, const Unit* unit)
{
    int holders = 0;
    for (const auto& row : level.fields) {
        for (const std::unique_ptr<Game::Field>& field : row) {
            if (field->building && field->building->target == unit)
                ++holders;
        }
    }
    for (const std::unique_ptr<Game::Projectile>& projectile : level.projectiles) {
        // Only PSingleTarget projectiles carry a target to count. Other projectiles hold no unit.
        const auto* homing = dynamic_cast<const Game::PSingleTarget*>(projectile.get());
        if (homing && homing->target == unit)
            ++holders;
    }
    return holders;
}

::testing::AssertionResult TimelineTest::countsBalance(const Level& level)
{
    for (size_t i = 0; i < level.units.size(); ++i) {
        const Unit* unit = level.units[i].get();
        const int holders = holdersOf(level, unit);
        if (unit->refCount != holders)
            return ::testing::AssertionFailure() << "unit " << i << " of " << level.units.size() << " counts "
                                                 << unit->refCount << " holders, " << holders << " hold it";
    }
    return ::testing::AssertionSuccess();
}

void TimelineTest::step()
{
    level.update(STEP);
    ++steps;
    // Once the balance has broken, later steps skip the check, so the failure is not repeated on
    // every step.
    if (balanceBroken)
        return;
    const ::testing::AssertionResult balanced = countsBalance(level);
    if (!balanced) {
        balanceBroken = true;
        ADD_FAILURE() << "after the step ending at " << now() << " s: " << balanced.message();
    }
}

void TimelineTest::stepFor(float seconds)
{
    // The step count is relative to the current steps and rounded to the nearest step: 0.5 s is
    // 31.25 steps, so 31.
    const int limit = steps + static_cast<int>(seconds / STEP + 0.5f);
    while (steps < limit)
        step();
}
