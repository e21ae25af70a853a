// Rules: the eight rule switches of the running game, in one global mask.
//
// The menus and the tutorial write the mask; the level, the buildings, the
// units and the play state test it. It is 0 (every rule off) when the
// program starts and is not reset between games. Pure data: no engine
// header, usable in tests without a window. Main thread only.
#pragma once

namespace Game {

// The rule bits, in the order of their interface labels.
namespace Rule {
enum : int {
    BUILD_COSTS = 1, // building and upgrading cost resources, removal refunds or costs
    ENEMY_SPAWNING = 2, // burrows send their waves and crusades
    HEALTH_LOSS = 4, // enemies at the base and resource debts cost the base health
    UPKEEP = 8, // buildings and owned fields consume resources
    ENEMY_EXPANSION = 16, // burrows spread to nearby fields
    ENEMY_PREFERS_TULBEN = 32, // light enemies turn towards tulben fields that bear tulbens
    ENEMY_AVOIDS_TOWERS = 64, // path steps cost more near towers and mines
    TRAMPLING = 128, // player units standing on a tulben field eat it as well
};
constexpr int COUNT = 8;
} // namespace Rule

int getRules();
// True when every bit of mask is set (so hasRule(0) is always true).
bool hasRule(int mask);
void setRules(int mask);
void addRules(int mask);
void removeRules(int mask);

} // namespace Game
