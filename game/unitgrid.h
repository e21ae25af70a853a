// UnitGrid: the level's units filed by the field they stand in, so that a
// question about one field or a small range looks at the units there and
// not at the whole list.
//
// The level owns one as a member and is its only user; the grid holds plain
// pointers to units the level owns and deletes none. The level files its
// units for a stretch of its step in which none of them moves or goes
// (start, add for every unit of the list in list order, seal), adds each
// unit spawned meanwhile, and lets the index go (release) before the units
// move and at the end of the step. The level asks covers() before every
// use: outside such a stretch, or when the list no longer has as many units
// as were filed, it walks its whole list instead. Every unit is filed with
// the field it stands in (off the board: one bin of their own) and its place
// in the list, and the walks below give the units in list order.
//
// Plain container, no engine header; main thread only. Once its buffers
// have met the largest crowd, filing and walking allocate nothing.
#pragma once

#include "game/field.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Game {

class Unit;

class UnitGrid {
public:
    // Starts a new index over a board of width x height fields, holding no
    // unit yet.
    void start(int width, int height);
    // Files the next unit of the list, standing in the field at `cell`
    // (Level::fieldAt of its position). Ignored while no index is held.
    void add(Unit* unit, const FieldPos& cell);
    // Sorts the units added since start into their fields; units added
    // later are kept apart, after them in list order.
    void seal();
    // Lets the index go.
    void release();
    // Whether the index is sealed and holds `count` units: the level's list
    // as it was filed.
    bool covers(size_t count) const;

    // Calls visit(Unit&) for every unit filed in the field (x, y) of the
    // board, in list order.
    template <class Visit> void forEachIn(int x, int y, Visit visit) const
    {
        const uint32_t bin = static_cast<uint32_t>(y) * width + static_cast<uint32_t>(x);
        for (uint32_t i = starts[bin]; i < starts[bin + 1]; ++i)
            visit(*entries[i].unit);
        for (const Entry& entry : late) {
            if (entry.bin == bin)
                visit(*entry.unit);
        }
    }
    // Calls visit(Unit&), in list order, for every unit for which
    // keep(Unit&) holds among those filed in the fields from column x0 to x1
    // and row y0 to y1 (the part on the board) and those off the board.
    template <class Keep, class Visit>
    void forEachNear(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Keep keep, Visit visit) const
    {
        nearby.clear();
        const auto take = [&](const Entry& entry) {
            if (keep(*entry.unit))
                nearby.push_back(entry);
        };
        walkBox(x0, y0, x1, y1, take);
        std::sort(
            nearby.begin(), nearby.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
        for (const Entry& entry : nearby)
            visit(*entry.unit);
    }

private:
    struct Entry {
        Unit* unit;
        // The unit's place in the level's list.
        uint32_t order;
        // y * width + x of its field, or outsideBin().
        uint32_t bin;
    };

    uint32_t outsideBin() const { return static_cast<uint32_t>(width * height); }
    uint32_t binOf(const FieldPos& cell) const;
    // Calls take(const Entry&) for the entries of the box and those off the
    // board, by bin.
    template <class Take> void walkBox(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Take take) const
    {
        const int64_t left = std::max<int64_t>(x0, 0);
        const int64_t top = std::max<int64_t>(y0, 0);
        const int64_t right = std::min<int64_t>(x1, width - 1);
        const int64_t bottom = std::min<int64_t>(y1, height - 1);
        // The bins of one row of the box lie side by side.
        for (int64_t y = top; left <= right && y <= bottom; ++y) {
            const uint32_t first = starts[static_cast<size_t>(y * width + left)];
            const uint32_t last = starts[static_cast<size_t>(y * width + right + 1)];
            for (uint32_t i = first; i < last; ++i)
                take(entries[i]);
        }
        const uint32_t outside = outsideBin();
        for (uint32_t i = starts[outside]; i < starts[outside + 1]; ++i)
            take(entries[i]);
        for (const Entry& entry : late) {
            const int64_t x = entry.bin % std::max(width, 1);
            const int64_t y = entry.bin / std::max(width, 1);
            if (entry.bin == outside || (x >= left && x <= right && y >= top && y <= bottom))
                take(entry);
        }
    }

    enum class State { IDLE, FILING, SEALED };
    State state = State::IDLE;
    int width = 0;
    int height = 0;
    // What was added before seal, in list order.
    std::vector<Entry> filed;
    // The same units by bin: those of bin b from starts[b] to starts[b + 1].
    std::vector<Entry> entries;
    std::vector<uint32_t> starts;
    std::vector<uint32_t> fill;
    // Added after seal.
    std::vector<Entry> late;
    // What forEachNear keeps, reused so that it allocates nothing.
    mutable std::vector<Entry> nearby;
};

} // namespace Game
