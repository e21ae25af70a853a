// PathNode: one field's entry in the level's flow field towards the base.
//
// The level keeps one node per field (Level::computePaths fills them, see
// level_paths.cpp); `next` points at the node of the next field on the
// cheapest way to field (0,0), null at (0,0) and wherever (0,0) cannot be
// reached. Costs fall strictly along `next`, so the chain never loops.
// Plain record, no engine header.
#pragma once

#include <cstdint>
#include <limits>

namespace Game {

struct PathNode {
    // The cost of a field that no path has reached yet.
    static constexpr float UNREACHED = std::numeric_limits<float>::max();

    int32_t x = 0;
    int32_t y = 0;
    float cost = UNREACHED;
    PathNode* next = nullptr;
};

} // namespace Game
