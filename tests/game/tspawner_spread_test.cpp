// The enemy burrow among others: spreading and colonising (the random
// tries, the scan of the block, the failures), the generation limit, the
// overcharge of a crowded burrow and its crusades.
#include "game/tspawner.h"

#include "game/level.h"
#include "game/random.h"
#include "game/rules.h"
#include "game/spawnerwave.h"
#include "game/unit.h"
#include "support/burrowfixture.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

using Game::FieldPos;
using Game::SpawnerWave;
using Game::TSpawner;
using Game::Turret;
using Game::Unit;
namespace Rule = Game::Rule;

namespace {
// Colonies adds nothing to BurrowTest; it only gives these tests their own fixture name.
class Colonies : public BurrowTest { };
} // namespace

TEST_F(Colonies, AtGenerationTwoABurrowNeverSpreads)
{
    // Generation 1 is the control: the same timeout that leaves a generation-2 burrow in NORMAL
    // moves a generation-1 burrow into SPREADING, so that case leaves the loop after its first
    // round.
    for (const int generation : { 1, 2 }) {
        SCOPED_TRACE(generation);
        ASSERT_TRUE(makeBoard(8, 8));
        Game::setRules(Rule::ENEMY_EXPANSION);
        TSpawner* burrow = normalBurrowOn(5, 5);
        ASSERT_NE(nullptr, burrow);
        // Checked before the generation is set, so 45 s is the first spread delay of a lone burrow
        // at its default generation.
        EXPECT_FLOAT_EQ(45.0f, burrow->spreadTimer);
        burrow->generation = generation;
        LogCapture log;
        // Two rounds show that the reset repeats on every timeout rather than happening once.
        for (int round = 0; round < 2; ++round) {
            burrow->spreadTimer = 0.0f;
            timeOut(burrow);
            if (generation == 1)
                break;
            // Each time the timer runs out it starts again, by thirds.
            EXPECT_EQ(TSpawner::NORMAL, burrow->state);
            // 3 * 45 = 135 s: the restarted timer is three times the lone-burrow delay.
            EXPECT_FLOAT_EQ(3 * 45.0f, burrow->spreadTimer);
            EXPECT_EQ(1.0f, burrow->timer);
        }
        if (generation == 1) {
            EXPECT_EQ(TSpawner::SPREADING, burrow->state);
            EXPECT_EQ(
                burrow->sprite.sprite->getAnimation(std::string("spreading")), burrow->sprite.animation);
            // Entering SPREADING arms a 15 s state timer; the colonising tests below zero it to
            // reach the try at once.
            EXPECT_EQ(15.0f, burrow->timer);
            EXPECT_EQ(std::vector<std::string> { stateLine(burrow, TSpawner::NORMAL, "initStateSpreading") },
                stateLines(log, burrow));
        } else {
            EXPECT_TRUE(stateLines(log, burrow).empty());
        }
    }
}

TEST_F(Colonies, FiveBurrowsRoundItAndALateWaveOverchargeIt)
{
    struct Case {
        int neighbours;
        int waveIndex;
        float cooldown;
        bool overcharges;
    };
    // The first row meets every condition (five neighbours, row 38, no cooldown); each other row
    // breaks exactly one of them, and only the first overcharges.
    const Case cases[] = {
        { 5, 38, 0.0f, true },
        { 4, 38, 0.0f, false },
        { 5, 37, 0.0f, false },
        { 5, 38, 10.0f, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.neighbours << " burrows, row " << c.waveIndex << ", cooldown " << c.cooldown);
        ASSERT_TRUE(makeBoard(8, 8));
        Game::setRules(Rule::ENEMY_SPAWNING);
        seen.clear();
        TSpawner* burrow = normalBurrowOn(4, 4);
        ASSERT_NE(nullptr, burrow);
        const std::vector<FieldPos> ring = ringAround(4, 4);
        // Only the first c.neighbours fields of the ring get a burrow, so the four-neighbour row
        // leaves one ring field empty.
        for (int i = 0; i < c.neighbours; ++i)
            ASSERT_NE(nullptr, burrowOn(ring[i].x, ring[i].y));
        burrow->waveIndex = c.waveIndex;
        burrow->wave = &SpawnerWave::row(c.waveIndex);
        // A cooldown still running blocks the overcharge even when the other conditions hold.
        burrow->overchargeTimer = c.cooldown;
        LogCapture log;
        // A zero timer makes the next step the wave tick, where the overcharge check and the
        // dispatch both happen.
        burrow->timer = 0.0f;
        const std::vector<Unit*> fresh = stepForUnits();
        if (c.overcharges) {
            EXPECT_TRUE(log.has(stateLine(burrow, TSpawner::NORMAL, "initStateOvercharge")));
            EXPECT_EQ(TSpawner::OVERCHARGE, burrow->state);
            // An overcharge restarts the waves at row 0, arms the 60 s cooldown and sends nothing
            // in that step.
            EXPECT_EQ(0, burrow->waveIndex);
            EXPECT_EQ(&SpawnerWave::row(0), burrow->wave);
            EXPECT_EQ(60.0f, burrow->overchargeTimer);
            EXPECT_TRUE(fresh.empty());
            continue;
        }
        // The wave goes on: row 38 sends a light unit, row 37 an armoured
        // one first.
        EXPECT_EQ(TSpawner::NORMAL, burrow->state);
        EXPECT_TRUE(stateLines(log, burrow).empty());
        // Exactly one fresh unit shows the ordinary dispatch ran in place of the overcharge.
        ASSERT_EQ(1u, fresh.size());
        if (c.waveIndex == 38)
            expectUnit(fresh[0], Unit::INFANTRY, 6.11f, 0.7f * diagonal());
        else
            expectUnit(fresh[0], Unit::ARMORED, 5.55f, 0.5f * diagonal());
    }
}

TEST_F(Colonies, CrusadersGrowWithThePlayersBuildings)
{
    // Nine buildings: light units of health 10; ten: armoured of health 6.
    struct Case {
        uint32_t buildings;
        int kind;
        float hp;
    };
    // Nine and ten buildings straddle the threshold at which crusaders turn from light to
    // armoured.
    for (const Case& c : { Case { 9, Unit::INFANTRY, 10.0f }, Case { 10, Unit::ARMORED, 6.0f } }) {
        SCOPED_TRACE(c.buildings);
        ASSERT_TRUE(makeBoard(10, 10));
        Game::setRules(Rule::ENEMY_SPAWNING);
        seen.clear();
        // One fewer than c.buildings are built; the count assertion after shows the board already
        // holds one player building.
        for (int x = 1; x < static_cast<int>(c.buildings); ++x)
            ASSERT_NE(nullptr, build(x, 0, Turret::TULBEN_FIELD));
        ASSERT_EQ(c.buildings, level.playerBuildingCount);
        TSpawner* burrow = overchargedBurrowOn(7, 7);
        ASSERT_NE(nullptr, burrow);
        const std::vector<Unit*> fresh = stepForUnits();
        ASSERT_EQ(1u, fresh.size());
        expectUnit(fresh[0], c.kind, c.hp, 0.4f * diagonal());
        // After the first crusade unit, the timer is the first crusade's interval of 0.75 s.
        EXPECT_EQ(0.75f, burrow->timer);
    }
}

TEST_F(Colonies, ElevenCrusadesSendThirtyUnitsAndCostTheBurrowHealth)
{
    ASSERT_TRUE(makeBoard(10, 10));
    Game::setRules(Rule::ENEMY_SPAWNING);
    TSpawner* burrow = overchargedBurrowOn(7, 7);
    ASSERT_NE(nullptr, burrow);
    LogCapture log;
    std::vector<int> steps;
    // Its neighbours start their own waves meanwhile.
    for (int step = 1; step <= 3000 && burrow->state == TSpawner::OVERCHARGE; ++step) {
        const std::vector<Unit*> fresh = stepForUnits(burrow);
        ASSERT_LE(fresh.size(), 1u);
        if (fresh.empty())
            continue;
        // Only the base stands for the player.
        expectUnit(fresh[0], Unit::INFANTRY, 2.0f, 0.4f * diagonal());
        steps.push_back(step);
    }
    // Ten units 0.75 s apart and a 3 s break, then ten pairs 0.5 s apart
    // with 2 s between them; 2 s after the last the burrow calms down.
    ASSERT_EQ(30u, steps.size());
    for (size_t i = 1; i < steps.size(); ++i) {
        // Worked gaps: i = 1 to 9 are 0.75 s and i = 10 is 3 s; after that, odd i falls inside a
        // pair (0.5 s) and even i between pairs (2 s). For example, steps[11] - steps[10] is 0.5 s
        // and steps[12] - steps[11] is 2 s.
        float gap = i % 2 == 1 ? 0.5f : 2.0f;
        if (i < 10)
            gap = 0.75f;
        if (i == 10)
            gap = 3.0f;
        // Step differences become seconds through STEP; the two-step tolerance covers a timer that
        // runs out between steps.
        EXPECT_NEAR(gap, (steps[i] - steps[i - 1]) * STEP, 2 * STEP) << i;
    }
    EXPECT_EQ(TSpawner::NORMAL, burrow->state);
    EXPECT_EQ(std::vector<std::string> { stateLine(burrow, TSpawner::OVERCHARGE, "initStateNormal") },
        stateLines(log, burrow));
    // The crusades leave the burrow at 0.6 health.
    EXPECT_FLOAT_EQ(0.6f, burrow->health);
    // The cooldown counts down in NORMAL only.
    EXPECT_EQ(60.0f, burrow->overchargeTimer);
}

TEST_F(Colonies, ABurrowOnFiveFiveColonisesSixFour)
{
    ASSERT_TRUE(makeBoard(10, 10));
    Game::setRules(Rule::ENEMY_EXPANSION);
    TSpawner* burrow = normalBurrowOn(5, 5);
    ASSERT_NE(nullptr, burrow);
    LogCapture log;
    burrow->spreadTimer = 0.0f;
    timeOut(burrow);
    ASSERT_EQ(TSpawner::SPREADING, burrow->state);

    // From seed 3 the first try draws column +1, then row -1.
    burrow->timer = 0.0f;
    // Seeding just before the step makes the burrow's first random draw fixed, so the colonised
    // field is known in advance.
    Game::Random::seed(3);
    run(1);
    // The expected line holds the burrow's address through %p, so it is built at run time.
    char line[128];
    std::snprintf(
        line, sizeof line, "INFO: Zasiedlono pole 6,4 (Zrodlo: 5,5:%p)", static_cast<void*>(burrow));
    EXPECT_TRUE(log.has(line));
    EXPECT_FALSE(log.has("WARN: Nie udalo sie losowo znalezc dobrego pola do zasiedlenia, grrr"));
    ASSERT_NE(nullptr, at(6, 4));
    ASSERT_EQ(Turret::SPAWNER, at(6, 4)->getType());
    // The new burrow starts at generation 0, while its source rises to 1 and the board counts two
    // burrows.
    EXPECT_EQ(0, static_cast<TSpawner*>(at(6, 4))->generation);
    EXPECT_EQ(2u, level.spawnerCount);
    EXPECT_EQ(TSpawner::SPREAD, burrow->state);
    EXPECT_EQ(1, burrow->generation);
    // SPREAD rests for 9.9 s and shows animation 0 again.
    EXPECT_EQ(9.9f, burrow->timer);
    EXPECT_EQ(burrow->sprite.sprite->getAnimation(0u), burrow->sprite.animation);

    // 9.9 s of rest, then NORMAL again; SPREAD itself logs nothing.
    for (int step = 0; step < 700 && burrow->state == TSpawner::SPREAD; ++step)
        run(1);
    const std::vector<std::string> expected = {
        stateLine(burrow, TSpawner::NORMAL, "initStateSpreading"),
        stateLine(burrow, TSpawner::SPREAD, "initStateNormal"),
    };
    EXPECT_EQ(expected, stateLines(log, burrow));
}

TEST_F(Colonies, SixteenMissedTriesFallBackToAScanOfTheBlock)
{
    ASSERT_TRUE(makeBoard(8, 8));
    Game::setRules(Rule::ENEMY_EXPANSION);
    TSpawner* burrow = normalBurrowOn(5, 5);
    ASSERT_NE(nullptr, burrow);

    // The offsets the sixteen tries will draw from the seed, and the first
    // field of the block (not a corner) that none of them reaches: the
    // only one left free.
    constexpr uint32_t SEED = 7;
    Game::Random::seed(SEED);
    std::set<std::pair<int, int>> tried;
    for (int i = 0; i < 16; ++i) {
        // next() % 5 - 2 gives offsets from -2 to 2; a raw draw of 7, for example, gives 7 % 5 - 2
        // = 0.
        const int dx = Game::Random::next() % 5 - 2;
        tried.insert({ dx, Game::Random::next() % 5 - 2 });
    }
    FieldPos free(-1, -1);
    // The scan goes row by row from dy = -2 and dx = -2, skips the corners and the burrow's own
    // field, and stops at the first untried offset.
    for (int dy = -2; dy <= 2 && free.x < 0; ++dy) {
        for (int dx = -2; dx <= 2 && free.x < 0; ++dx) {
            const bool corner = (dx == -2 || dx == 2) && (dy == -2 || dy == 2);
            if (!corner && (dx != 0 || dy != 0) && !tried.count({ dx, dy }))
                free = FieldPos(5 + dx, 5 + dy);
        }
    }
    ASSERT_GE(free.x, 0);
    fillBlock(5, 5, free);

    burrow->spreadTimer = 0.0f;
    timeOut(burrow);
    ASSERT_EQ(TSpawner::SPREADING, burrow->state);
    LogCapture log;
    burrow->timer = 0.0f;
    Game::Random::seed(SEED);
    run(1);
    char line[128];
    std::snprintf(line, sizeof line, "INFO: Zasiedlono pole %d,%d (Zrodlo: 5,5:%p)", free.x, free.y,
        static_cast<void*>(burrow));
    const std::vector<std::string> expected = {
        "WARN: Nie udalo sie losowo znalezc dobrego pola do zasiedlenia, grrr",
        line,
    };
    std::vector<std::string> spreading;
    // rfind(prefix, 0) == 0 is a starts-with test; keeping only the two kinds of message also
    // checks their order, warning first.
    for (const std::string& message : log.messages()) {
        if (message.rfind("WARN: Nie", 0) == 0 || message.rfind("INFO: Zasiedlono", 0) == 0)
            spreading.push_back(message);
    }
    EXPECT_EQ(expected, spreading);
    EXPECT_EQ(Turret::SPAWNER, at(free.x, free.y)->getType());
    EXPECT_EQ(TSpawner::SPREAD, burrow->state);
}

TEST_F(Colonies, AFieldThatCannotBeBuiltOnLosesItsTulbenFieldAndTheBurrowGivesUp)
{
    struct Case {
        const char* name;
        bool playerNearby;
        float cooldown;
        int state;
    };
    // Each row expects a different outcome: an expired cooldown ends in OVERCHARGE, a running
    // cooldown in SPREAD, and a player field next to 5,3 in NORMAL.
    const Case cases[] = {
        { "cooldown out", false, 0.0f, TSpawner::OVERCHARGE },
        { "cooldown running", false, 30.0f, TSpawner::SPREAD },
        { "player next to the field", true, 0.0f, TSpawner::NORMAL },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(makeBoard(8, 8));
        Game::setRules(Rule::ENEMY_EXPANSION);
        // The one field of the block without a burrow holds a tulben field.
        ASSERT_NE(nullptr, build(5, 3, Turret::TULBEN_FIELD));
        TSpawner* burrow = normalBurrowOn(5, 5);
        ASSERT_NE(nullptr, burrow);
        // The free position (-1, -1) matches no field, so only 5,3 with its tulben field is left
        // without a burrow.
        fillBlock(5, 5, FieldPos(-1, -1));
        burrow->spreadTimer = 0.0f;
        timeOut(burrow);
        ASSERT_EQ(TSpawner::SPREADING, burrow->state);

        // An enemy stands on it when the burrow colonises; or, in the last
        // case, the player has taken the field above it meanwhile.
        if (c.playerNearby) {
            ASSERT_TRUE(level.claimField(FieldPos(5, 2), Game::Owner::PLAYER));
        } else {
            ASSERT_NE(nullptr, spawn(Unit::INFANTRY, 5, 3));
        }
        burrow->timer = 0.0f;
        // Only the cooldown separates the first two rows, so it decides what follows the failed
        // colonising.
        burrow->overchargeTimer = c.cooldown;
        LogCapture log;
        // A single update of this burrow alone, so no other object changes the board in between.
        burrow->update(STEP);
        EXPECT_EQ(c.state, burrow->state);
        if (c.playerNearby) {
            EXPECT_EQ(std::vector<std::string> { stateLine(burrow, TSpawner::SPREADING, "initStateNormal") },
                stateLines(log, burrow));
            EXPECT_NE(nullptr, at(5, 3));
            // Returning to NORMAL leaves the tulben field in place and the generation at 0.
            EXPECT_EQ(0, burrow->generation);
            continue;
        }
        // The tulben field went before the building failed, and stays gone.
        EXPECT_EQ(nullptr, at(5, 3));
        // The board's tulben field count drops to 0 with it.
        EXPECT_EQ(0u, level.tulbenFieldCount);
        EXPECT_TRUE(log.has("WARN: Nie udalo sie zasiedlic pola 5,3"));
        EXPECT_TRUE(log.has("WARN: Nie udalo sie losowo znalezc dobrego pola do zasiedlenia, grrr"));
        EXPECT_TRUE(log.has("WARN: Nie znaleziono pola zdatnego do zasiedlenia"));
        const bool overcharged = c.state == TSpawner::OVERCHARGE;
        // The transition line appears in the overcharge row only.
        EXPECT_EQ(overcharged, log.has("INFO: SPREADING -> OVERCHARGE"));
        if (overcharged) {
            EXPECT_EQ(
                std::vector<std::string> { stateLine(burrow, TSpawner::SPREADING, "initStateOvercharge") },
                stateLines(log, burrow));
            EXPECT_EQ(0, burrow->generation);
        } else {
            EXPECT_TRUE(stateLines(log, burrow).empty());
            EXPECT_EQ(1, burrow->generation);
            // The failed attempt still rests the 9.9 s that follow a successful one.
            EXPECT_EQ(9.9f, burrow->timer);
        }
    }
}
