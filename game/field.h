// FieldPos and Field: the coordinates of a board field and its record.
//
// A Field is made and deleted by its Level (game/level.h), which keeps each
// one as a separate heap record, so a Field* stays valid while the board
// keeps its size; the building standing on it belongs to the level too.
// Plain records, no engine header.
#pragma once

#include <cstdint>

namespace Game {

class Turret;

// x counts columns from 0 (left), y rows from 0; z and w are always 0.
// Field (0,0) is the player base's field.
struct FieldPos {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    int32_t w = 0;

    constexpr FieldPos() { }
    constexpr FieldPos(int32_t x_, int32_t y_, int32_t z_ = 0, int32_t w_ = 0)
        : x(x_)
        , y(y_)
        , z(z_)
        , w(w_)
    {
    }
    friend constexpr bool operator==(const FieldPos& a, const FieldPos& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend constexpr bool operator!=(const FieldPos& a, const FieldPos& b) { return !(a == b); }
};

namespace Owner {
enum : int32_t { NEUTRAL = 0, PLAYER = 1, ENEMY = 2 };
}

struct Field {
    // Owner::NEUTRAL, PLAYER or ENEMY.
    int32_t owner = Owner::NEUTRAL;
    // How many claims (buildings whose zone covers the field) hold the owner.
    int32_t claimCount = 0;
    // One-frame flag: set by Level::highlightField, read by the next
    // Level::update (a yellow burst) and cleared by the next Level::draw.
    bool highlight = false;
    // The building standing on the field, owned by the level; or null.
    Turret* building = nullptr;
};

} // namespace Game
