/*
 * start empties both lists and opens filing; add appends to filed, or to late once sealed; seal
 * sorts filed into entries by bin, with the offsets in starts. release drops only the state, so
 * every buffer keeps its capacity for the next step.
 */
#include "game/unitgrid.h"

#include <algorithm>

namespace Game {

void UnitGrid::start(int boardWidth, int boardHeight)
{
    width = std::max(boardWidth, 0);
    height = std::max(boardHeight, 0);
    filed.clear();
    late.clear();
    state = State::FILING;
}

uint32_t UnitGrid::binOf(const FieldPos& cell) const
{
    if (cell.x < 0 || cell.y < 0 || cell.x >= width || cell.y >= height)
        return outsideBin();
    return static_cast<uint32_t>(cell.y) * width + static_cast<uint32_t>(cell.x);
}

void UnitGrid::add(Unit* unit, const FieldPos& cell)
{
    if (state == State::IDLE)
        return;
    std::vector<Entry>& list = state == State::FILING ? filed : late;
    // order counts both lists, so late units number on after the filed ones.
    list.push_back({ unit, static_cast<uint32_t>(filed.size() + late.size()), binOf(cell) });
}

void UnitGrid::seal()
{
    if (state != State::FILING)
        return;
    // A counting sort by bin that keeps the list order within each bin.
    const size_t bins = static_cast<size_t>(outsideBin()) + 1;
    // Counted at bin + 1 so that the prefix sums make starts[b] the first slot of bin b; units in
    // bins 1, 0, 1 of three bins count [0,1,2,0] and sum to [0,1,3,3].
    starts.assign(bins + 1, 0);
    for (const Entry& entry : filed)
        ++starts[entry.bin + 1];
    for (size_t bin = 1; bin <= bins; ++bin)
        starts[bin] += starts[bin - 1];
    fill.assign(starts.begin(), starts.end() - 1);
    entries.resize(filed.size());
    for (const Entry& entry : filed)
        entries[fill[entry.bin]++] = entry;
    state = State::SEALED;
}

void UnitGrid::release() { state = State::IDLE; }

bool UnitGrid::covers(size_t count) const
{
    return state == State::SEALED && filed.size() + late.size() == count;
}

} // namespace Game
