// Factory: the one place that turns a type code into its class: a unit of a
// Unit::Kind (acolyte, light enemy, armoured enemy) and a building of a
// Turret::Type (player base, tulben field, single-target tower, area tower,
// mine, burrow), each newly constructed with its initial values and not yet
// set up: init, load and place are the caller's.
//
// The caller owns what comes back; a code that names no class gives null.
// Level::spawnUnit and Level::buildTurret make their units and buildings
// here, and so do the world tests. Needs nothing but the classes
// themselves: no sprite is loaded before init or load.
#pragma once

#include <memory>

namespace Game {

class Turret;
class Unit;

std::unique_ptr<Unit> makeUnit(int kind);
std::unique_ptr<Turret> makeTurret(int type);

} // namespace Game
