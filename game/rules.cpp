#include "game/rules.h"

namespace Game {

namespace {
// The rules of the running game; every rule is off when the program starts.
int rules = 0;
} // namespace

int getRules() { return rules; }

bool hasRule(int mask) { return (rules & mask) == mask; }

void setRules(int mask) { rules = mask; }

void addRules(int mask) { rules |= mask; }

void removeRules(int mask) { rules &= ~mask; }

} // namespace Game
