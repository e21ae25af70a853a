// TimelineTest: the fixture of the game world's timelines
// (tests/game/timeline_*_test.cpp): stories told with real buildings and
// units only, driven by fixed steps of 0.016 s.
//
// A BurrowTest (headless, rules off, the game's generator seeded with 1,
// the burrows' helpers) whose light enemies' own generator is seeded with 1
// too. Every step
// advances the clock and checks that each unit's reference count equals the
// towers and homing projectiles that hold it; the first step that breaks it
// fails the test. countsBalance is offered to other suites as well.
#pragma once

#include "support/burrowfixture.h"

#include <gtest/gtest.h>

namespace Game {
class Level;
class Unit;
} // namespace Game

class TimelineTest : public BurrowTest {
public:
    // The towers that keep the unit as their target and the homing
    // projectiles that fly at it.
    static int holdersOf(const Game::Level& level, const Game::Unit* unit);
    // Whether every unit's refCount equals its holders.
    static ::testing::AssertionResult countsBalance(const Game::Level& level);

protected:
    void SetUp() override;

    // One step of the level; the clock advances.
    void step();
    // Steps until done() holds after a step, for at most `seconds`; false
    // (after a recorded failure) when it never did.
    template <class Done> bool stepUntil(Done done, float seconds, const char* what)
    {
        const int limit = steps + static_cast<int>(seconds / STEP) + 1;
        while (steps < limit) {
            step();
            if (done())
                return true;
        }
        ADD_FAILURE() << "no " << what << " within " << seconds << " s (at " << now() << " s)";
        return false;
    }
    // Steps for that many seconds.
    void stepFor(float seconds);
    // Seconds since the timeline began: the end of the last step.
    float now() const { return static_cast<float>(steps) * STEP; }

    int steps = 0;

private:
    bool balanceBroken = false;
};
