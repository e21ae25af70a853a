// Cheapest paths to the player base: a flow field over the board, rebuilt
// after every change of the buildings, and the sort of its open list.
#include "game/level.h"

#include "engine/debug/log.h"
#include "game/rules.h"
#include "game/turret.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace Game {

namespace {

// Ranges longer than this are partitioned; shorter ones are left to the
// insertion sort at the end.
constexpr std::ptrdiff_t SORT_THRESHOLD = 16;

float costOf(const PathNode* node) { return node->cost; }

// The order of the open list: a node goes before another when its cost is
// greater, so that a cheapest node ends up last.
template <class E> bool before(const E& a, const E& b) { return costOf(a) > costOf(b); }

int floorLog2(std::ptrdiff_t n)
{
    int log = 0;
    while (n > 1) {
        n >>= 1;
        ++log;
    }
    return log;
}

// Moves the hole at `hole` down to the bottom of the heap of `length`
// elements, always towards the child that goes later (the right one unless
// the right goes before the left, a lone left child at the very bottom
// too), then lets `value` climb back up while its parent goes before it.
template <class E> void adjustHeap(E* first, std::ptrdiff_t hole, std::ptrdiff_t length, E value)
{
    const std::ptrdiff_t top = hole;
    std::ptrdiff_t child = hole;
    while (child < (length - 1) / 2) {
        child = 2 * (child + 1);
        if (before(first[child], first[child - 1]))
            --child;
        first[hole] = first[child];
        hole = child;
    }
    if ((length & 1) == 0 && child == (length - 2) / 2) {
        child = 2 * (child + 1);
        first[hole] = first[child - 1];
        hole = child - 1;
    }
    std::ptrdiff_t parent = (hole - 1) / 2;
    while (hole > top && before(first[parent], value)) {
        first[hole] = first[parent];
        hole = parent;
        parent = (hole - 1) / 2;
    }
    first[hole] = value;
}

// Builds the heap by sifting every parent from the last one to the top, then
// moves the top to the end of a shrinking heap again and again.
template <class E> void heapSort(E* first, std::ptrdiff_t length)
{
    if (length < 2)
        return;
    for (std::ptrdiff_t parent = (length - 2) / 2;; --parent) {
        adjustHeap(first, parent, length, first[parent]);
        if (parent == 0)
            break;
    }
    for (std::ptrdiff_t end = length - 1; end > 0; --end) {
        E value = first[end];
        first[end] = first[0];
        adjustHeap(first, 0, end, value);
    }
}

// Swaps the median of a, b and c into *result.
template <class E> void moveMedianToFirst(E* result, E* a, E* b, E* c)
{
    if (before(*a, *b)) {
        if (before(*b, *c))
            std::swap(*result, *b);
        else if (before(*a, *c))
            std::swap(*result, *c);
        else
            std::swap(*result, *a);
    } else if (before(*a, *c)) {
        std::swap(*result, *a);
    } else if (before(*b, *c)) {
        std::swap(*result, *c);
    } else {
        std::swap(*result, *b);
    }
}

// Partitions [first, last) round *pivot, which lies outside it (so its cost
// is read once) and stops both scans; returns the cut.
template <class E> E* partition(E* first, E* last, const E* pivot)
{
    const float pivotCost = costOf(*pivot);
    for (;;) {
        while (costOf(*first) > pivotCost)
            ++first;
        --last;
        while (pivotCost > costOf(*last))
            --last;
        if (!(first < last))
            return first;
        std::swap(*first, *last);
        ++first;
    }
}

template <class E> void introsortLoop(E* first, E* last, int depthLimit)
{
    while (last - first > SORT_THRESHOLD) {
        if (depthLimit == 0) {
            heapSort(first, last - first);
            return;
        }
        --depthLimit;
        moveMedianToFirst(first, first + 1, first + (last - first) / 2, last - 1);
        E* cut = partition(first + 1, last, first);
        introsortLoop(cut, last, depthLimit);
        last = cut;
    }
}

// Walks the element at `last` back while it goes before its left neighbour;
// something to its left always stops it.
template <class E> void linearInsert(E* last)
{
    E value = *last;
    E* next = last - 1;
    while (before(value, *next)) {
        *last = *next;
        last = next;
        --next;
    }
    *last = value;
}

template <class E> void insertionSort(E* first, E* last)
{
    if (first == last)
        return;
    for (E* i = first + 1; i != last; ++i) {
        if (before(*i, *first)) {
            E value = *i;
            std::move_backward(first, i, i + 1);
            *first = value;
        } else {
            linearInsert(i);
        }
    }
}

template <class E> void introsort(E* first, size_t count)
{
    if (count == 0)
        return;
    E* last = first + count;
    introsortLoop(first, last, 2 * floorLog2(static_cast<std::ptrdiff_t>(count)));
    if (last - first > SORT_THRESHOLD) {
        insertionSort(first, first + SORT_THRESHOLD);
        for (E* i = first + SORT_THRESHOLD; i != last; ++i)
            linearInsert(i);
    } else {
        insertionSort(first, last);
    }
}

} // namespace

void Level::sortOpenList(PathNode** nodes, size_t count) { introsort(nodes, count); }

bool Level::computePaths()
{
    const int width = getWidth();
    const int height = getHeight();
    if (width == 0 || height == 0)
        return false;

    if (static_cast<int>(paths.size()) != height || static_cast<int>(paths[0].size()) != width) {
        paths.assign(height, std::vector<PathNode>());
        for (int y = 0; y < height; ++y) {
            paths[y].resize(fields[y].size());
            for (int x = 0; x < static_cast<int>(paths[y].size()); ++x) {
                paths[y][x].x = x;
                paths[y][x].y = y;
            }
        }
    }

    openList.clear();
    openList.reserve(static_cast<size_t>(width) * height);
    for (auto& row : paths) {
        for (PathNode& node : row) {
            node.cost = (node.x == 0 && node.y == 0) ? 0.0f : PathNode::UNREACHED;
            node.next = nullptr;
            openList.push_back(&node);
        }
    }
    fillStepCosts();

    // The list is sorted in place each round: what a round lowers keeps its
    // place for the next sort, so ties come out as the sort leaves them.
    while (!openList.empty()) {
        introsort(openList.data(), openList.size());
        PathNode* q = openList.back();
        openList.pop_back();
        // Down, left, up, right.
        const FieldPos neighbours[4] = { FieldPos(q->x, q->y + 1), FieldPos(q->x - 1, q->y),
            FieldPos(q->x, q->y - 1), FieldPos(q->x + 1, q->y) };
        for (const FieldPos& pos : neighbours) {
            if (pos.x < 0 || pos.y < 0 || pos.x >= width || pos.y >= height)
                continue;
            const float step = stepCosts[static_cast<size_t>(pos.y) * width + pos.x];
            if (step < 0.0f)
                continue;
            PathNode& r = paths[pos.y][pos.x];
            const float cost = q->cost + step;
            if (r.cost > cost) {
                r.cost = cost;
                r.next = q;
            }
        }
    }
    return burrowsReachBase();
}

void Level::fillStepCosts()
{
    const int width = getWidth();
    stepCosts.assign(static_cast<size_t>(width) * getHeight(), -1.0f);
    for (const auto& row : paths) {
        for (const PathNode& node : row) {
            Turret* building = fields[node.y][node.x]->building;
            if (!building || building->isWalkable())
                stepCosts[static_cast<size_t>(node.y) * width + node.x] = stepCost(node);
        }
    }
}

float Level::stepCost(const PathNode& node) const
{
    if (!hasRule(Rule::ENEMY_AVOIDS_TOWERS))
        return 1.0f;
    // Towers round the field make it dearer, tulben fields cheaper; a mine
    // only counts on the field itself.
    float extra = 0.0f;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const Field* field = getField(FieldPos(node.x + dx, node.y + dy));
            if (!field || !field->building)
                continue;
            switch (field->building->getType()) {
            case Turret::TULBEN_FIELD:
                extra -= 1.0f;
                break;
            case Turret::SINGLE_TARGET:
                extra += 1.0f;
                break;
            case Turret::AREA_OF_EFFECT:
                extra += 2.5f;
                break;
            case Turret::MINE:
                if (dx == 0 && dy == 0)
                    extra += 9.0f;
                break;
            default:
                break;
            }
        }
    }
    return std::max(1.0f + extra, 0.5f);
}

bool Level::burrowsReachBase() const
{
    const int limit = getWidth() * getHeight();
    const PathNode* base = &paths[0][0];
    for (int y = 0; y < getHeight(); ++y) {
        for (int x = 0; x < getWidth(); ++x) {
            Turret* building = fields[y][x]->building;
            if (!building || building->getType() != Turret::SPAWNER)
                continue;
            const PathNode* node = &paths[y][x];
            for (int steps = 0; node != base; ++steps) {
                if (!node->next)
                    return false;
                if (steps == limit) {
                    Log::error(LOG_HERE, "Petla w grafie");
                    break;
                }
                node = node->next;
            }
        }
    }
    return true;
}

FieldPos Level::nextFieldOnPath(const FieldPos& pos) const
{
    if (!getField(pos) || pos.y >= static_cast<int>(paths.size())
        || pos.x >= static_cast<int>(paths[pos.y].size()))
        return pos;
    const PathNode* next = paths[pos.y][pos.x].next;
    return next ? FieldPos(next->x, next->y) : pos;
}

Vec4 Level::nextWaypoint(const Vec4& point) const { return fieldCentre(nextFieldOnPath(fieldAt(point))); }

void Level::getPath(const Vec4& point, std::vector<FieldPos>& out) const
{
    out.clear();
    const FieldPos start = fieldAt(point);
    if (!getField(start) || start.y >= static_cast<int>(paths.size())
        || start.x >= static_cast<int>(paths[start.y].size()))
        return;
    // Costs fall along the chain, so it ends within the board's size.
    const size_t limit = static_cast<size_t>(getWidth()) * getHeight();
    for (const PathNode* node = &paths[start.y][start.x]; node && out.size() < limit; node = node->next)
        out.push_back(FieldPos(node->x, node->y));
    if (out.back() != FieldPos(0, 0))
        Log::warning(LOG_HERE, "Nie znaleziono sciezki");
}

} // namespace Game
