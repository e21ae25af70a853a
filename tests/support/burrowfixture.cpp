/*
 * Helpers for the burrow suites. They build burrows, force them through their count-downs by
 * zeroing the timer and stepping the level, match the burrow's state-change debug lines by its
 * pointer, and report the units each step adds. seen links successive stepForUnits calls.
 */
#include "support/burrowfixture.h"

#include "game/spawnerwave.h"
#include "game/tspawner.h"
#include "game/unit.h"
#include "support/logcapture.h"

#include <cstdio>

using Game::FieldPos;
using Game::TSpawner;
using Game::Unit;

std::vector<FieldPos> BurrowTest::ringAround(int x, int y)
{
    std::vector<FieldPos> ring;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // Rows run from the top and go left to right within a row, so ring[0..4] are the three
            // fields above the centre, then the left one and the right one.
            if (dx != 0 || dy != 0)
                ring.emplace_back(x + dx, y + dy);
        }
    }
    return ring;
}

std::string BurrowTest::stateLine(const TSpawner* burrow, int from, const char* entry)
{
    char line[128];
    // Must reproduce the burrow's own line exactly, with the same pointer format, so that it
    // compares equal to a captured message.
    std::snprintf(line, sizeof line, "DBG: %p: state change (from: %d to: %s)",
        static_cast<const void*>(burrow), from, entry);
    return line;
}

std::vector<std::string> BurrowTest::stateLines(const LogCapture& log, const TSpawner* burrow)
{
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "DBG: %p: state change", static_cast<const void*>(burrow));
    std::vector<std::string> lines;
    for (const std::string& line : log.messages()) {
        // rfind at position 0 matches only when the line starts with the prefix.
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

void BurrowTest::expectUnit(Unit* unit, int kind, float hp, float speed)
{
    ASSERT_NE(nullptr, unit);
    EXPECT_EQ(kind, unit->getKind());
    EXPECT_FLOAT_EQ(hp, unit->maxHealth);
    EXPECT_FLOAT_EQ(hp, unit->health);
    EXPECT_FLOAT_EQ(speed, unit->speed);
}

TSpawner* BurrowTest::burrowOn(int x, int y)
{
    return static_cast<TSpawner*>(build(x, y, Game::Turret::SPAWNER));
}

Game::Turret* BurrowTest::at(int x, int y) { return level.getField(FieldPos(x, y))->building; }

TSpawner* BurrowTest::normalBurrowOn(int x, int y)
{
    TSpawner* burrow = burrowOn(x, y);
    if (!burrow)
        return nullptr;
    // The first step lets the new burrow start its count-down; zeroing the timer then makes the
    // second step handle the timer-out and enter NORMAL.
    run(1);
    burrow->timer = 0.0f;
    run(1);
    EXPECT_EQ(TSpawner::NORMAL, burrow->state);
    return burrow;
}

TSpawner* BurrowTest::overchargedBurrowOn(int x, int y)
{
    TSpawner* burrow = normalBurrowOn(x, y);
    if (!burrow)
        return nullptr;
    const std::vector<FieldPos> ring = ringAround(x, y);
    for (int i = 0; i < 5; ++i)
        burrowOn(ring[i].x, ring[i].y);
    // Both the index and the row pointer are set together, which puts the burrow on wave 38
    // without playing the earlier waves.
    burrow->waveIndex = 38;
    burrow->wave = &Game::SpawnerWave::row(38);
    timeOut(burrow);
    EXPECT_EQ(TSpawner::OVERCHARGE, burrow->state);
    return burrow;
}

void BurrowTest::fillBlock(int x, int y, const FieldPos& except)
{
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const FieldPos pos(x + dx, y + dy);
            // Occupied fields are left as they are, so burrowOn is called only on free ones.
            if (!at(pos.x, pos.y) && pos != except)
                burrowOn(pos.x, pos.y);
        }
    }
}

void BurrowTest::timeOut(TSpawner* burrow)
{
    burrow->timer = 0.0f;
    run(1);
}

std::vector<Unit*> BurrowTest::stepForUnits(const TSpawner* from)
{
    run(1);
    std::vector<Unit*> fresh;
    std::set<const Unit*> now;
    for (const auto& unit : level.units) {
        now.insert(unit.get());
        // A unit counts as sent by the burrow when it stands exactly on the centre of the burrow's
        // field.
        if (!seen.count(unit.get()) && (!from || unit->position == level.fieldCentre(from->position)))
            fresh.push_back(unit.get());
    }
    // After the swap, seen holds only the units present now, so a unit that was removed and whose
    // address is reused would count as new.
    seen.swap(now);
    return fresh;
}
