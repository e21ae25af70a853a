// BurrowTest: the fixture of the burrow's suites (tests/game/tspawner*_test.cpp).
//
// A WorldTest (headless, rules off, generator seeded with 1) with helpers
// that build burrows, bring them into a state without waiting out its
// count-downs, count the units they send step by step and read their
// state-change lines from a LogCapture.
#pragma once

#include "game/field.h"
#include "support/worldfixture.h"

#include <set>
#include <string>
#include <vector>

class LogCapture;

namespace Game {
class TSpawner;
} // namespace Game

class BurrowTest : public WorldTest {
protected:
    // Seconds of one level step.
    static constexpr float STEP = 0.016f;

    // The eight fields round (x, y), rows from the top.
    static std::vector<Game::FieldPos> ringAround(int x, int y);
    // The burrow's debug line for entering `entry` from state `from`.
    static std::string stateLine(const Game::TSpawner* burrow, int from, const char* entry);
    // Every state change the burrow logged, in order.
    static std::vector<std::string> stateLines(const LogCapture& log, const Game::TSpawner* burrow);
    // What a unit was sent as: kind, health (also its maximum) and speed.
    static void expectUnit(Game::Unit* unit, int kind, float hp, float speed);

    // buildTurret of a burrow, recording a failure; the burrow, or null.
    Game::TSpawner* burrowOn(int x, int y);
    Game::Turret* at(int x, int y);
    // A burrow on (x, y) brought into NORMAL without its 15 s of fountain.
    Game::TSpawner* normalBurrowOn(int x, int y);
    // A burrow on (x, y) with five burrows round it, sent into OVERCHARGE
    // from a late wave.
    Game::TSpawner* overchargedBurrowOn(int x, int y);
    // Burrows on every empty field of the 5x5 block round (x, y) but one.
    void fillBlock(int x, int y, const Game::FieldPos& except);
    // Ends the running count-down: this step handles its timer-out.
    void timeOut(Game::TSpawner* burrow);
    // One step, and the units that appeared in it (those not there after
    // the last call, so units that leave meanwhile do not count); with a
    // burrow, only those on its field, where it sends them from.
    std::vector<Game::Unit*> stepForUnits(const Game::TSpawner* from = nullptr);
    float diagonal() const { return level.getFieldDiagonal(); }

    // The units stepForUnits has seen; clear it with a new board.
    std::set<const Game::Unit*> seen;
};
