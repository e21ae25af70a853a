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
    list.push_back({ unit, static_cast<uint32_t>(filed.size() + late.size()), binOf(cell) });
}

void UnitGrid::seal()
{
    if (state != State::FILING)
        return;
    // A counting sort by bin that keeps the list order within each bin.
    const size_t bins = static_cast<size_t>(outsideBin()) + 1;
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

void UnitGrid::gather(int64_t x0, int64_t y0, int64_t x1, int64_t y1) const
{
    nearby.clear();
    const int64_t left = std::max<int64_t>(x0, 0);
    const int64_t top = std::max<int64_t>(y0, 0);
    const int64_t right = std::min<int64_t>(x1, width - 1);
    const int64_t bottom = std::min<int64_t>(y1, height - 1);
    const auto inBox = [&](uint32_t bin) {
        if (bin == outsideBin())
            return true;
        const int64_t x = bin % width;
        const int64_t y = bin / width;
        return x >= left && x <= right && y >= top && y <= bottom;
    };
    for (int64_t y = top; left <= right && y <= bottom; ++y) {
        const uint32_t first = static_cast<uint32_t>(y * width + left);
        const uint32_t last = static_cast<uint32_t>(y * width + right);
        nearby.insert(nearby.end(), entries.begin() + starts[first], entries.begin() + starts[last + 1]);
    }
    const uint32_t outside = outsideBin();
    nearby.insert(nearby.end(), entries.begin() + starts[outside], entries.begin() + starts[outside + 1]);
    for (const Entry& entry : late) {
        if (inBox(entry.bin))
            nearby.push_back(entry);
    }
    std::sort(nearby.begin(), nearby.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

} // namespace Game
