// Timelines of the burrows: a whole wave from a new burrow to the base, and
// an area tower built next to a burrow that panics and is destroyed. Real
// buildings and units only, fixed steps of 0.016 s.
#include "game/collectible.h"
#include "game/level.h"
#include "game/particleemitter.h"
#include "game/rules.h"
#include "game/spawnerwave.h"
#include "game/tspawner.h"
#include "game/turret.h"
#include "game/unit.h"
#include "support/burst.h"
#include "support/logcapture.h"
#include "support/timelinefixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Game::FieldPos;
using Game::Level;
using Game::TSpawner;
using Game::Turret;
using Game::Unit;

namespace {

// What one unit did, from the step it appeared in.
struct Track {
    int kind;
    float born;
    float hp;
    float speed;
    // The fields it stood on, each once, in order.
    std::vector<FieldPos> fields;
    // When its health was spent (or it was deleted unseen) and where; < 0
    // until then.
    float spent = -1.0f;
    FieldPos spentOn;
};

// Follows every unit of a level from step to step. A unit is new when its
// address was not in the list after the last step: the level deletes units
// only after the buildings of a step have sent theirs, so a new unit never
// takes the place of one deleted in the same step.
class Tracker {
public:
    // After each step; returns the units spent in it (those the level
    // deleted in the same step included).
    int observe(const Level& level, float now)
    {
        int spentNow = 0;
        std::map<const Unit*, size_t> current;
        for (const auto& owned : level.units) {
            const Unit* unit = owned.get();
            const auto known = live.find(unit);
            size_t index = tracks.size();
            if (known == live.end()) {
                Track track { const_cast<Unit*>(unit)->getKind(), now, unit->maxHealth, unit->speed, {},
                    -1.0f, {} };
                tracks.push_back(track);
            } else {
                index = known->second;
            }
            current[unit] = index;
            Track& track = tracks[index];
            if (track.spent >= 0.0f)
                continue;
            const FieldPos field = level.fieldAt(unit->position);
            if (track.fields.empty() || track.fields.back() != field)
                track.fields.push_back(field);
            if (!(unit->health > 0.0f)) {
                track.spent = now;
                track.spentOn = field;
                ++spentNow;
            }
        }
        // Gone without being seen dead: spent and deleted in the same step.
        for (const auto& known : live) {
            Track& track = tracks[known.second];
            if (!current.count(known.first) && track.spent < 0.0f) {
                track.spent = now;
                track.spentOn = track.fields.back();
                ++spentNow;
            }
        }
        live.swap(current);
        return spentNow;
    }

    std::vector<Track> tracks;

private:
    std::map<const Unit*, size_t> live;
};

class Wave : public TimelineTest {
protected:
    Turret* base() { return at(0, 0); }
    // One step, followed by the tracker; the units spent in it.
    int stepTracked()
    {
        step();
        return tracker.observe(level, now());
    }
    std::vector<FieldPos> pathFrom(int x, int y)
    {
        std::vector<FieldPos> path;
        level.getPath(level.fieldCentre(FieldPos(x, y)), path);
        return path;
    }

    Tracker tracker;
};

} // namespace

TEST_F(Wave, FromANewBurrowToTheBase)
{
    ASSERT_TRUE(makeBoard(5, 5));
    Game::setRules(Game::Rule::ENEMY_SPAWNING | Game::Rule::HEALTH_LOSS);
    LogCapture log;
    TSpawner* burrow = burrowOn(4, 4);
    ASSERT_NE(nullptr, burrow);
    // A base that can take five arrivals.
    base()->health = 5.0f;
    const std::vector<FieldPos> path = pathFrom(4, 4);
    ASSERT_EQ(9u, path.size());
    ASSERT_EQ(FieldPos(0, 0), path.back());

    // Until the fifth arrival, when the base falls; each arrival costs it
    // exactly one point.
    int arrivals = 0;
    float fell = -1.0f;
    while (arrivals < 5 && now() < 90.0f) {
        const float before = base()->health;
        const int spent = stepTracked();
        if (spent == 0)
            continue;
        arrivals += spent;
        EXPECT_EQ(before - static_cast<float>(spent), base()->health) << "at " << now() << " s";
        if (!(base()->health > 0.0f))
            fell = now();
    }
    ASSERT_EQ(5, arrivals);
    EXPECT_EQ(0.0f, base()->health);
    ASSERT_GT(fell, 0.0f);
    EXPECT_TRUE(level.souls.empty()) << "an enemy spent on the base leaves no soul";

    // The first light unit 20 s after the burrow was built, then one every
    // 7 s through row 4 (2 s interval, 5 s pause); row 5 sends two, 6.5 and
    // 2 s apart. A timer-out is seen in the first step it has run out in,
    // so each gap may run one step late per count-down in it.
    const float gaps[] = { 7.0f, 7.0f, 7.0f, 7.0f, 6.5f, 2.0f };
    const std::vector<Track>& units = tracker.tracks;
    ASSERT_GE(units.size(), 7u);
    EXPECT_GE(units[0].born, 20.0f);
    EXPECT_LE(units[0].born, 20.0f + 3.0f * STEP);
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(::testing::Message() << "unit " << i + 1);
        const float gap = units[i + 1].born - units[i].born;
        EXPECT_GE(gap, gaps[i] - 0.001f);
        EXPECT_LE(gap, gaps[i] + 2.0f * STEP + 0.001f);
    }
    const float diagonal = level.getFieldDiagonal();
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(::testing::Message() << "unit " << i + 1);
        const Track& unit = units[i];
        EXPECT_EQ(Unit::INFANTRY, unit.kind);
        EXPECT_EQ(1.0f, unit.hp);
        EXPECT_FLOAT_EQ(0.5f * diagonal, unit.speed);
        // Field by field along the cheapest path, spent on the base's field.
        EXPECT_EQ(path, unit.fields);
        EXPECT_EQ(FieldPos(0, 0), unit.spentOn);
    }

    // Once the base has fallen the burrow finishes at its next timer-out and
    // sends nobody more; the units still on their way waste away, 0.5
    // health a second, within two seconds.
    const size_t sent = units.size();
    while (now() < fell + 5.0f)
        stepTracked();
    EXPECT_EQ(TSpawner::FINISHED, burrow->state);
    EXPECT_EQ(sent, tracker.tracks.size());
    for (size_t i = 5; i < sent; ++i) {
        SCOPED_TRACE(::testing::Message() << "unit " << i + 1);
        EXPECT_GT(tracker.tracks[i].spent, fell);
        EXPECT_LE(tracker.tracks[i].spent, fell + 2.0f + 3.0f * STEP);
    }
    EXPECT_TRUE(level.units.empty());
    const std::vector<std::string> expected = {
        stateLine(burrow, TSpawner::INIT, "initStateSpawning"),
        stateLine(burrow, TSpawner::SPAWNING, "initStateNormal"),
        stateLine(burrow, TSpawner::NORMAL, "initStateFinished"),
    };
    EXPECT_EQ(expected, stateLines(log, burrow));
}

TEST_F(Wave, AnAreaTowerNextToABurrowSendsItIntoPanicAndItsEnd)
{
    // The base's zone and an area tower's 3x3 make (2,2), next to the
    // burrow on (3,3), the player's.
    ASSERT_TRUE(makeBoard(4, 4));
    Game::setRules(Game::Rule::ENEMY_SPAWNING);
    LogCapture log;
    TSpawner* burrow = burrowOn(3, 3);
    ASSERT_NE(nullptr, burrow);
    ASSERT_NE(nullptr, build(1, 1, Turret::AREA_OF_EFFECT));
    ASSERT_TRUE(stepUntil([&] { return level.units.size() == 1; }, 21.0f, "first unit"));
    tracker.observe(level, now());
    const float firstUnit = now();

    // Built while the wave's first unit walks: at the next timer-out (the
    // row's 2 s interval) the burrow panics with the wave it was sending.
    ASSERT_NE(nullptr, build(2, 2, Turret::AREA_OF_EFFECT));
    ASSERT_TRUE(stepUntil([&] { return burrow->state == TSpawner::PANIC; }, 3.0f, "panic"));
    const float panicked = now();
    EXPECT_NEAR(firstUnit + 2.0f, panicked, 2.0f * STEP);
    const Game::SpawnerWave& row = Game::SpawnerWave::row(0);
    EXPECT_EQ(&row, burrow->wave);
    EXPECT_EQ(1, burrow->spawned);
    EXPECT_EQ(row.pause, burrow->timer);
    const Game::ParticleEmitter& ring = *level.particleEmitters.back();
    expectBurst({ Game::ParticleEmitter::RING, level.fieldCentre(FieldPos(3, 3)),
                    static_cast<float>(row.total()) * row.interval * 0.25f + row.pause,
                    "sprite/particle_red.xml", 100.0f, 8.0f, 200.0f, 250.0f, 1.0f },
        ring);

    // Four times the wave at four times its pace with doubled health, the
    // count going on from the one unit already sent: three more, after the
    // row's pause, 0.5 s apart.
    const float diagonal = level.getFieldDiagonal();
    tracker.observe(level, now());
    const size_t before = tracker.tracks.size();
    while (at(3, 3) && now() < panicked + 10.0f)
        stepTracked();
    std::vector<float> sentAt;
    for (size_t i = before; i < tracker.tracks.size(); ++i) {
        const Track& unit = tracker.tracks[i];
        EXPECT_EQ(Unit::INFANTRY, unit.kind);
        EXPECT_EQ(2.0f * row.hp, unit.hp);
        EXPECT_FLOAT_EQ(0.75f * diagonal, unit.speed);
        EXPECT_EQ(FieldPos(3, 3), unit.fields.front());
        sentAt.push_back(unit.born);
    }
    ASSERT_EQ(3u, sentAt.size());
    EXPECT_NEAR(panicked + row.pause, sentAt[0], 2.0f * STEP);
    EXPECT_NEAR(0.5f, sentAt[1] - sentAt[0], 2.0f * STEP);
    EXPECT_NEAR(0.5f, sentAt[2] - sentAt[1], 2.0f * STEP);

    // At the next timer-out the panic is over; with the player's tower in its
    // block the burrow is destroyed in that very step; its fields are given
    // back, and the area tower's zone takes them for the player.
    ASSERT_EQ(nullptr, at(3, 3)) << "the burrow still stands at " << now() << " s";
    EXPECT_NEAR(sentAt[2] + 0.5f, now(), 2.0f * STEP);
    EXPECT_EQ(0u, level.spawnerCount);
    EXPECT_EQ(0u, level.enemyFieldCount);
    EXPECT_EQ(Game::Owner::PLAYER, level.getOwner(FieldPos(3, 3)));
    const std::vector<std::string> expected = {
        stateLine(burrow, TSpawner::INIT, "initStateSpawning"),
        stateLine(burrow, TSpawner::SPAWNING, "initStateNormal"),
        stateLine(burrow, TSpawner::NORMAL, "initStatePanic"),
    };
    EXPECT_EQ(expected, stateLines(log, burrow));

    // The towers fight on against what the panic sent.
    stepFor(10.0f);
}
