// The acolyte: delivering its soul (the value it has then, resources never
// below 0), the pause with its green burst, claiming the next soul or walking
// home, disappearing on the base's field (giving back a claim it still
// holds then, as one whose sprite fails does), and an acolyte without a soul.
#include "game/uplayeracolyte.h"

#include "engine/graphics/spritemanager.h"
#include "game/collectible.h"
#include "game/particleemitter.h"
#include "game/turret.h"
#include "support/worldfixture.h"

#include <gtest/gtest.h>

using Game::Collectible;
using Game::FieldPos;
using Game::Turret;
using Game::Unit;
using Game::UPlayerAcolyte;

namespace {

constexpr float STEP = 0.016f;
const FieldPos HOME(0, 0);

class Acolyte : public WorldTest {
protected:
    // The acolyte the base sends out: from (0,0), at its speed.
    UPlayerAcolyte* sendOut(int x = 0, int y = 0)
    {
        Unit* unit = spawn(Unit::ACOLYTE, x, y);
        if (unit)
            unit->speed = 0.6f * level.getFieldDiagonal();
        return static_cast<UPlayerAcolyte*>(unit);
    }
    Collectible* lay(float x, float y, float value = 1.0f)
    {
        return level.addCollectible(Vec4(x, y, 0, 0), value) ? level.souls.back().get() : nullptr;
    }
    // Steps the acolyte until it has delivered (it starts its pause), at
    // most `limit` steps; the number of steps.
    static int stepUntilDelivered(UPlayerAcolyte& acolyte, int limit = 1000)
    {
        int steps = 0;
        while (steps < limit && !(acolyte.pause > 0.0f)) {
            acolyte.update(STEP);
            ++steps;
        }
        return steps;
    }
    static bool pausing(const Unit& unit)
    {
        return unit.sprite.animation == unit.sprite.sprite->getAnimation(1u);
    }
};

} // namespace

TEST_F(Acolyte, DeliversTheValueTheSoulHasOnArrivalNeverLeavingResourcesBelowZero)
{
    struct Case {
        float resources;
        float value;
        bool rising;
        float after;
    };
    const Case cases[] = {
        { 1.0f, 3.0f, false, 4.0f },
        // A soul that has decayed since it was claimed.
        { 1.0f, 0.25f, false, 1.25f },
        { -5.0f, 3.0f, false, 0.0f },
        // Already rising: nothing more to give.
        { 2.0f, 3.0f, true, 2.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.resources << " + " << c.value);
        ASSERT_TRUE(makeBoard(4, 4));
        // Acolytes walk straight across buildings.
        stand(1, 1, Turret::SINGLE_TARGET);
        stand(2, 1, Turret::MINE);
        Collectible* soul = lay(220, 110, 3.0f);
        ASSERT_NE(nullptr, soul);
        UPlayerAcolyte* acolyte = sendOut();
        ASSERT_NE(nullptr, acolyte);
        ASSERT_EQ(soul, acolyte->soul);
        acolyte->update(STEP);
        soul->value = c.value;
        soul->rising = c.rising;
        level.resources = c.resources;

        Vec4 before = acolyte->position;
        for (int i = 0; i < 1000 && !(acolyte->pause > 0.0f); ++i) {
            before = acolyte->position;
            acolyte->update(STEP);
        }
        EXPECT_EQ(before, acolyte->position);
        EXPECT_LT((acolyte->position - soul->position).length4(), acolyte->speed * STEP);
        EXPECT_EQ(c.after, level.resources);
        EXPECT_TRUE(soul->rising);
        EXPECT_EQ(nullptr, acolyte->soul);
        EXPECT_EQ(1.0f, acolyte->pause);
        EXPECT_TRUE(pausing(*acolyte));

        ASSERT_EQ(1u, level.particleEmitters.size());
        const Game::ParticleEmitter& burst = *level.particleEmitters[0];
        EXPECT_EQ(Game::ParticleEmitter::RING, burst.mode);
        EXPECT_EQ(acolyte->position, burst.position);
        EXPECT_EQ("sprite/particle_green.xml", burst.sprite.sprite->file);
        EXPECT_EQ(0.5f, burst.duration);
        EXPECT_EQ(50u, burst.capacity);
        EXPECT_EQ(8.0f, burst.spread);
        EXPECT_EQ(200.0f, burst.minSpeed);
        EXPECT_EQ(250.0f, burst.maxSpeed);
        EXPECT_EQ(1.0f, burst.lifetime);
        level.clear();
    }
}

TEST_F(Acolyte, PausesASecondThenClaimsTheNextSoul)
{
    ASSERT_TRUE(makeBoard(5, 5));
    ASSERT_NE(nullptr, lay(150, 40));
    Collectible* next = lay(40, 280);
    ASSERT_NE(nullptr, next);
    UPlayerAcolyte* acolyte = sendOut();
    ASSERT_NE(nullptr, acolyte);
    stepUntilDelivered(*acolyte);
    ASSERT_EQ(1.0f, acolyte->pause);
    EXPECT_EQ(1, level.unclaimedSouls);

    const Vec4 at = acolyte->position;
    // 1 s at 0.016 s a step: the 63rd step ends the pause, still standing.
    for (int i = 1; i <= 63; ++i) {
        acolyte->update(STEP);
        ASSERT_EQ(at, acolyte->position) << i;
        ASSERT_EQ(i < 63, pausing(*acolyte)) << i;
    }
    EXPECT_LE(acolyte->pause, 0.0f);
    EXPECT_FALSE(next->claimed);

    acolyte->update(STEP);
    EXPECT_EQ(next, acolyte->soul);
    EXPECT_TRUE(next->claimed);
    EXPECT_EQ(0, level.unclaimedSouls);
    EXPECT_EQ(next->position, acolyte->waypoint);
    EXPECT_NEAR(acolyte->speed * STEP, (acolyte->position - at).length4(), 1e-3f);
    EXPECT_EQ(1.0f, acolyte->health);
}

TEST_F(Acolyte, WalksHomeAndIsGoneOnEnteringTheBaseField)
{
    ASSERT_TRUE(makeBoard(5, 5));
    ASSERT_NE(nullptr, lay(260, 200, 2.0f));
    UPlayerAcolyte* acolyte = sendOut();
    ASSERT_NE(nullptr, acolyte);
    stepUntilDelivered(*acolyte);
    EXPECT_EQ(2.0f, level.resources);

    int steps = 0;
    FieldPos last = level.fieldAt(acolyte->position);
    while (acolyte->health > 0.0f && steps < 2000) {
        last = level.fieldAt(acolyte->position);
        acolyte->update(STEP);
        ++steps;
    }
    EXPECT_EQ(0.0f, acolyte->health);
    // It is gone in the very step that takes it into the base's field.
    EXPECT_NE(HOME, last);
    EXPECT_EQ(HOME, level.fieldAt(acolyte->position));
    EXPECT_EQ(level.fieldCentre(HOME), acolyte->waypoint);

    // The level lets it go in its next step.
    level.update(STEP);
    EXPECT_TRUE(level.units.empty());
}

TEST_F(Acolyte, OnceTheBaseHasFallenItWalksHomePastWaitingSouls)
{
    ASSERT_TRUE(makeBoard(5, 5));
    ASSERT_NE(nullptr, lay(200, 40));
    Collectible* waiting = lay(40, 200);
    ASSERT_NE(nullptr, waiting);
    UPlayerAcolyte* acolyte = sendOut();
    ASSERT_NE(nullptr, acolyte);
    stepUntilDelivered(*acolyte);
    level.getField(HOME)->building->health = 0.0f;
    for (int i = 0; i < 2000 && acolyte->health > 0.0f; ++i)
        acolyte->update(STEP);
    EXPECT_EQ(0.0f, acolyte->health);
    EXPECT_EQ(nullptr, acolyte->soul);
    EXPECT_FALSE(waiting->claimed);
    EXPECT_EQ(1, level.unclaimedSouls);
}

TEST_F(Acolyte, DeliveringOnTheBaseFieldItIsGoneAtOnceAndTheNextAcolyteFetchesTheNextSoul)
{
    ASSERT_TRUE(makeBoard(5, 5));
    ASSERT_NE(nullptr, lay(50, 45));
    Collectible* next = lay(250, 250);
    ASSERT_NE(nullptr, next);
    UPlayerAcolyte* acolyte = sendOut();
    ASSERT_NE(nullptr, acolyte);
    // With its soul it may stand in the base's field.
    stepUntilDelivered(*acolyte);
    EXPECT_EQ(HOME, level.fieldAt(acolyte->position));
    EXPECT_EQ(1.0f, acolyte->health);
    for (int i = 0; i < 63; ++i)
        acolyte->update(STEP);
    ASSERT_EQ(1.0f, acolyte->health);

    // It claims the next soul and is home in the same step: the claim goes
    // back, so the soul waits for the next acolyte.
    acolyte->update(STEP);
    EXPECT_EQ(0.0f, acolyte->health);
    EXPECT_EQ(nullptr, acolyte->soul);
    EXPECT_FALSE(next->claimed);
    EXPECT_EQ(1, level.unclaimedSouls);
    // Gone, it stays where it was.
    const Vec4 at = acolyte->position;
    acolyte->update(STEP);
    EXPECT_EQ(at, acolyte->position);

    UPlayerAcolyte* second = sendOut();
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(next, second->soul);
    EXPECT_EQ(0, level.unclaimedSouls);
    stepUntilDelivered(*second);
    EXPECT_TRUE(next->rising);
    EXPECT_EQ(2.0f, level.resources);
}

TEST_F(Acolyte, OneWhoseSpriteFailsToLoadLeavesItsSoulToTheNextAcolyte)
{
    ASSERT_TRUE(makeBoard(5, 5));
    Collectible* soul = lay(150, 150);
    ASSERT_NE(nullptr, soul);
    Engine::Graphics::SpriteManager::failAllocations(1);
    const bool spawned = level.spawnUnit(Unit::ACOLYTE, HOME, nullptr, 1.0f, 1.0f);
    Engine::Graphics::SpriteManager::failAllocations(0);
    EXPECT_FALSE(spawned);
    EXPECT_TRUE(level.units.empty());
    EXPECT_FALSE(soul->claimed);
    EXPECT_EQ(1, level.unclaimedSouls);

    UPlayerAcolyte* next = sendOut();
    ASSERT_NE(nullptr, next);
    EXPECT_EQ(soul, next->soul);
    stepUntilDelivered(*next);
    EXPECT_TRUE(soul->rising);
}

TEST_F(Acolyte, WithoutASoulToClaimItWalksHome)
{
    ASSERT_TRUE(makeBoard(5, 5));
    UPlayerAcolyte* away = sendOut(3, 2);
    ASSERT_NE(nullptr, away);
    EXPECT_EQ(nullptr, away->soul);
    away->update(STEP);
    EXPECT_EQ(1.0f, away->health);
    EXPECT_EQ(level.fieldCentre(HOME), away->waypoint);
    for (int i = 0; i < 2000 && away->health > 0.0f; ++i)
        away->update(STEP);
    EXPECT_EQ(0.0f, away->health);
    EXPECT_EQ(HOME, level.fieldAt(away->position));

    // One sent out of the base with nothing to fetch: standing on the
    // field's centre it takes no step at all and is home at once.
    UPlayerAcolyte* idle = sendOut();
    ASSERT_NE(nullptr, idle);
    idle->update(STEP);
    EXPECT_EQ(0.0f, idle->health);
    EXPECT_EQ(level.fieldCentre(HOME), idle->position);
}

TEST_F(Acolyte, CannotBeHurt)
{
    ASSERT_TRUE(makeBoard(4, 4));
    UPlayerAcolyte* acolyte = sendOut(2, 2);
    ASSERT_NE(nullptr, acolyte);
    for (int kind : { Unit::DAMAGE_SINGLE, Unit::DAMAGE_AREA, Unit::DAMAGE_MINE })
        acolyte->hit(kind, 5.0f);
    EXPECT_EQ(1.0f, acolyte->health);
    EXPECT_EQ(0.0f, acolyte->hitFlash);
    EXPECT_TRUE(level.souls.empty());
}
