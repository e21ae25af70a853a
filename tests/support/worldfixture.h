// WorldTest: the base fixture of the game world's unit suites.
//
// Runs headless (HeadlessTest), with every rule off and the game's generator
// seeded with 1 at the start of each test, and gives the test a level whose
// samples land in `sounds` instead of the sound player. The level is
// cleared in TearDown; its board uses the shipped 64 x 64 tiles.
#pragma once

#include "game/level.h"
#include "support/headlessfixture.h"

#include <string>
#include <vector>

namespace Game {
class Turret;
class Unit;
} // namespace Game

class WorldTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A board of width x height fields with its counters at 0, as on a new
    // level, and the player base built on (0,0) unless told otherwise;
    // false when it could not be made.
    bool makeBoard(int width, int height, bool withBase = true);
    // Puts a bare building of that type on the field, without buildTurret's
    // checks, its load, claims or counters: enough for the path search,
    // which only asks what stands where. The level deletes it.
    void stand(int x, int y, int type);
    // buildTurret, recording a failure; the building afterwards, or null.
    Game::Turret* build(int x, int y, int type);
    // spawnUnit with speed 1, recording a failure; the unit, or null.
    Game::Unit* spawn(int kind, int x, int y, float hp = 1.0f);
    // Steps of 0.016 s.
    void run(int steps);

    Game::Level level;
    std::vector<std::string> sounds;
};
