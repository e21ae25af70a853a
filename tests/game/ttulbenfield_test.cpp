// The tulben field: its growth stages and their timings, the claims and the
// sprite at every change, eating by enemies and (with trampling) by
// acolytes at a quarter rate, regrowth after the last eater has left, and
// steps that allocate nothing.
#include "game/ttulbenfield.h"

#include "engine/graphics/sprite.h"
#include "game/rules.h"
#include "support/allocationcounter.h"
#include "support/fakeunit.h"
#include "support/worldfixture.h"

#include <gtest/gtest.h>

using Game::FieldPos;
using Game::TTulbenField;
using Game::Turret;
using Game::Unit;

namespace {

// A tulben field that counts its claims.
class CountingField : public TTulbenField {
public:
    bool claimFields() override
    {
        ++claims;
        return TTulbenField::claimFields();
    }
    int claims = 0;
};

class TulbenField : public WorldTest {
protected:
    // Steps of a quarter second: every timing below comes out exactly.
    static constexpr float STEP = 0.25f;

    void SetUp() override
    {
        WorldTest::SetUp();
        ASSERT_TRUE(makeBoard(8, 8));
        field = static_cast<TTulbenField*>(build(SITE.x, SITE.y, Turret::TULBEN_FIELD));
        ASSERT_NE(nullptr, field);
    }
    // The field at that stage, growing with a long way to go.
    void atStage(int stage)
    {
        field->upgradeLevel = stage;
        field->timer = 100.0f;
    }
    FakeUnit* onField(Unit::Kind kind = Unit::INFANTRY)
    {
        return addFakeUnit(level, level.fieldCentre(SITE), 1.0f, kind);
    }
    void step(TTulbenField& which, int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
            which.update(STEP);
    }
    bool shows(const TTulbenField& which, int stage) const
    {
        return which.sprite.animation == which.sprite.sprite->getAnimation(static_cast<unsigned>(stage));
    }

    static constexpr FieldPos SITE { 4, 4 };
    TTulbenField* field = nullptr;
};

} // namespace

TEST_F(TulbenField, GrowsAStageAfterTheIntervalOfTheStageBefore)
{
    // Set up by hand, so that its claims are counted.
    Game::Field* record = level.getField(FieldPos(6, 6));
    auto* grown = new CountingField();
    record->building = grown;
    ASSERT_TRUE(grown->load() && grown->place(&level, FieldPos(6, 6)) && grown->claimFields());
    EXPECT_EQ(10.0f, grown->timer);
    // Seconds from the start to each stage.
    const int reached[] = { 0, 10, 20, 31, 44, 60, 80 };
    int steps = 0;
    for (int stage = 1; stage <= 6; ++stage) {
        SCOPED_TRACE(stage);
        const int due = reached[stage] * 4;
        step(*grown, due - 1 - steps);
        EXPECT_EQ(stage - 1, grown->upgradeLevel);
        step(*grown);
        steps = due;
        EXPECT_EQ(stage, grown->upgradeLevel);
        EXPECT_TRUE(shows(*grown, stage));
        EXPECT_EQ(1 + stage, grown->claims);
    }
    // The last stage keeps cycling with its own interval.
    EXPECT_EQ(25.0f, grown->timer);
    step(*grown, 100);
    EXPECT_EQ(31.0f, grown->timer);
    EXPECT_EQ(6, grown->upgradeLevel);
}

TEST_F(TulbenField, EnemiesEatAStageASecond)
{
    struct Row {
        Unit::Kind kind;
        int enemies;
        // Quarter-second steps, after the one that starts the eating, to
        // stage 2 and to stage 0 from stage 3.
        int toStage2, toStage0;
    };
    const Row rows[] = {
        { Unit::INFANTRY, 1, 4, 12 },
        { Unit::INFANTRY, 2, 2, 6 },
        // Armoured enemies never stop on it, but eat while they cross.
        { Unit::ARMORED, 1, 4, 12 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.enemies);
        level.units.clear();
        atStage(3);
        field->eaten = false;
        for (int i = 0; i < row.enemies; ++i)
            onField(row.kind);
        step(*field);
        EXPECT_TRUE(field->eaten);
        EXPECT_EQ(1.0f, field->timer);
        step(*field, row.toStage2 - 1);
        EXPECT_EQ(3, field->upgradeLevel);
        step(*field);
        EXPECT_EQ(2, field->upgradeLevel);
        EXPECT_TRUE(shows(*field, 2));
        step(*field, row.toStage0 - row.toStage2);
        EXPECT_EQ(0, field->upgradeLevel);
        // Bare, it stays eaten while they stand on it.
        step(*field, 20);
        EXPECT_EQ(0, field->upgradeLevel);
        EXPECT_TRUE(field->eaten);
    }
}

TEST_F(TulbenField, AcolytesTrampleItOnlyUnderTheRuleAtAQuarterRate)
{
    struct Row {
        bool trampling;
        int enemies, acolytes;
        // Quarter-second steps, after the one that starts the eating, to
        // stage 2 from stage 3; 0 when no eating starts.
        int toStage2;
    };
    const Row rows[] = {
        { false, 0, 1, 0 },
        { true, 0, 1, 16 },
        { true, 0, 2, 8 },
        { false, 1, 3, 4 },
        { true, 1, 4, 2 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.trampling << " " << row.enemies << " " << row.acolytes);
        Game::setRules(row.trampling ? Game::Rule::TRAMPLING : 0);
        level.units.clear();
        atStage(3);
        field->eaten = false;
        for (int i = 0; i < row.enemies; ++i)
            onField();
        for (int i = 0; i < row.acolytes; ++i)
            onField(Unit::ACOLYTE);
        step(*field);
        EXPECT_EQ(row.toStage2 > 0, field->eaten);
        if (row.toStage2 == 0) {
            step(*field, 20);
            EXPECT_FALSE(field->eaten);
            EXPECT_EQ(3, field->upgradeLevel);
            continue;
        }
        step(*field, row.toStage2 - 1);
        EXPECT_EQ(3, field->upgradeLevel);
        step(*field);
        EXPECT_EQ(2, field->upgradeLevel);
    }
}

TEST_F(TulbenField, WhenTheLastEaterLeavesItGrowsAgainAfterAWholeInterval)
{
    atStage(3);
    FakeUnit* enemy = onField();
    step(*field, 5);
    ASSERT_EQ(2, field->upgradeLevel);
    enemy->position = level.fieldCentre(FieldPos(1, 4));
    step(*field);
    EXPECT_FALSE(field->eaten);
    EXPECT_EQ(13.0f, field->timer);
    step(*field, 13 * 4 - 1);
    EXPECT_EQ(2, field->upgradeLevel);
    step(*field);
    EXPECT_EQ(3, field->upgradeLevel);
}

TEST_F(TulbenField, BeingEatenAllocatesNothing)
{
    atStage(6);
    onField();
    onField(Unit::ARMORED);
    step(*field);
    AllocationCounter counter;
    step(*field, 40);
    EXPECT_EQ(0, counter.stop());
    EXPECT_EQ(0, field->upgradeLevel);
}
