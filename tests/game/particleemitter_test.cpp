// Particle emitters: refusals and capacity, the spawn cap of one update,
// the particle step with its bounce, the fade, the reuse of dead slots, the
// two shapes, and an update path that allocates nothing.
#include "game/particleemitter.h"

#include "engine/graphics/spriteinstance.h"
#include "game/random.h"
#include "support/allocationcounter.h"
#include "support/headlessfixture.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <cmath>

using Engine::Graphics::SpriteInstance;
using Game::Particle;
using Game::ParticleEmitter;

namespace {

class Emitter : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Game::Random::seed(7);
        sprite = SpriteInstance("sprite/particle_red.xml");
        ASSERT_NE(nullptr, sprite.sprite);
    }
    bool start(int mode, float duration, float rate, float lifetime = 0.5f)
    {
        return emitter.init(
            mode, Vec4(100, 200, 0, 0), duration, sprite, rate, 8.0f, 192.0f, 256.0f, lifetime);
    }

    SpriteInstance sprite;
    ParticleEmitter emitter;
};

} // namespace

TEST_F(Emitter, ANewEmitterIsFinished)
{
    const ParticleEmitter fresh;
    EXPECT_FALSE(fresh.isActive());
    EXPECT_EQ(1.0f, fresh.period);
    EXPECT_EQ(nullptr, fresh.sprite.sprite);
}

TEST_F(Emitter, InitRefusesNoSpriteAndTooLowARate)
{
    LogCapture log;
    EXPECT_FALSE(emitter.init(0, Vec4(), 1.0f, SpriteInstance(), 100.0f, 1, 1, 2, 1));
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(0.0f, emitter.remaining);
    EXPECT_FALSE(start(ParticleEmitter::RING, 1.0f, 0.005f));
    EXPECT_TRUE(log.has("WARN: Za niskie tempo generowania czastek: 0.005000"));
    EXPECT_FALSE(emitter.isActive());
}

TEST_F(Emitter, CapacityIsRateTimesDurationTruncated)
{
    struct Case {
        float rate, duration;
        size_t capacity;
    };
    const Case cases[]
        = { { 400, 0.25f, 100 }, { 200, 0.5f, 100 }, { 4, 15, 60 }, { 10, 0.05f, 0 }, { 3, 0.9f, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        ParticleEmitter burst;
        ASSERT_TRUE(burst.init(0, Vec4(), c.duration, sprite, c.rate, 1, 1, 2, 1));
        EXPECT_EQ(c.capacity, burst.capacity);
        EXPECT_GE(burst.particles.capacity(), c.capacity);
        EXPECT_EQ(c.duration, burst.remaining);
        EXPECT_FLOAT_EQ(1.0f / c.rate, burst.period);
        for (int i = 0; i < 200; ++i)
            burst.update(0.016f);
        EXPECT_LE(burst.particles.size(), c.capacity);
    }
}

TEST_F(Emitter, OneUpdateSpawnsAtMostFifty)
{
    ASSERT_TRUE(start(ParticleEmitter::FOUNTAIN, 10.0f, 1000.0f, 5.0f));
    emitter.update(1.0f);
    EXPECT_LE(emitter.particles.size(), 50u);
    EXPECT_GE(emitter.particles.size(), 49u);
    // The bank keeps no more than it may spend.
    EXPECT_LE(emitter.emitBank, emitter.period);
}

TEST_F(Emitter, AFullEmitterDropsItsBank)
{
    ASSERT_TRUE(start(ParticleEmitter::RING, 0.05f, 100.0f, 5.0f));
    ASSERT_EQ(5u, emitter.capacity);
    // Time for twenty particles, room for five.
    emitter.remaining = 1.0f;
    emitter.update(0.2f);
    EXPECT_EQ(5u, emitter.particles.size());
    EXPECT_EQ(0.0f, emitter.emitBank);
}

TEST_F(Emitter, ParticlesFallAndBounce)
{
    struct Case {
        Particle before;
        float dt;
        Particle after;
    };
    const auto particle = [](float life, float z, float vz) {
        Particle p;
        p.life = life;
        p.maxLife = 1.0f;
        p.position = Vec4(10, 20, z, 0);
        p.velocity = Vec4(1, 0, vz, 0);
        return p;
    };
    const Case cases[] = {
        // In the air: moved with the old velocity, then pulled down.
        { particle(1.0f, 10.0f, 50.0f), 0.5f, particle(0.5f, 35.0f, -14.0f) },
        // Through the ground while falling: 80 % of the speed back up, a
        // quarter of the life lost.
        { particle(1.0f, 0.5f, -100.0f), 0.01f, particle(0.74249995f, -0.5f, 81.024f) },
        // On the ground but already rising: no bounce.
        { particle(1.0f, -1.0f, 10.0f), 0.01f, particle(0.99f, -0.9f, 8.72f) },
        // A dead particle stays as it is.
        { particle(0.0f, 5.0f, 1.0f), 0.5f, particle(0.0f, 5.0f, 1.0f) },
    };
    for (const Case& c : cases) {
        Particle p = c.before;
        p.update(c.dt);
        EXPECT_FLOAT_EQ(c.after.life, p.life);
        EXPECT_FLOAT_EQ(c.after.position.z, p.position.z);
        EXPECT_FLOAT_EQ(c.after.velocity.z, p.velocity.z);
        // Sideways too, while alive.
        EXPECT_FLOAT_EQ(c.before.life > 0 ? 10.0f + c.dt : 10.0f, p.position.x);
    }
}

TEST_F(Emitter, ParticlesFadeOverTheLastTenthOfTheirLife)
{
    struct Case {
        float life, fade;
    };
    const Case cases[] = { { 2.0f, 1.0f }, { 0.21f, 1.0f }, { 0.2f, 1.0f }, { 0.1f, 0.5f }, { 0.0f, 0.0f } };
    for (const Case& c : cases) {
        Particle p;
        p.life = c.life;
        p.maxLife = 2.0f;
        EXPECT_FLOAT_EQ(c.fade, ParticleEmitter::fade(p)) << c.life;
    }
}

TEST_F(Emitter, ParticlesBornTakeTheSlotsOfThoseThatDied)
{
    ASSERT_TRUE(start(ParticleEmitter::RING, 10.0f, 100.0f, 5.0f));
    // Three particles; the first two die in the next step.
    for (int i = 0; i < 3; ++i) {
        Particle p;
        p.life = p.maxLife = i < 2 ? 0.001f : 3.0f;
        p.position = Vec4(static_cast<float>(i), 0, 50, 0);
        emitter.particles.push_back(p);
    }
    // Two spawns in the next update.
    emitter.emitBank = 2.5f * emitter.period - 0.002f;
    emitter.update(0.002f);
    ASSERT_EQ(3u, emitter.particles.size());
    EXPECT_EQ(2.0f, emitter.particles[2].position.x);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GT(emitter.particles[i].life, 4.99f);
        EXPECT_NEAR(8.0f,
            std::hypot(emitter.particles[i].position.x - 100, emitter.particles[i].position.y - 200), 1e-4f);
    }
}

TEST_F(Emitter, TheTwoShapes)
{
    const float dt = 0.016f;
    ASSERT_TRUE(start(ParticleEmitter::RING, 1.0f, 400.0f));
    emitter.update(dt);
    ASSERT_FALSE(emitter.particles.empty());
    for (const Particle& p : emitter.particles) {
        // Straight up from the circle, raised by at most one step.
        EXPECT_EQ(0.0f, p.velocity.x);
        EXPECT_GE(p.velocity.z, 192.0f);
        EXPECT_LT(p.velocity.z, 256.0f);
        EXPECT_NEAR(8.0f, std::hypot(p.position.x - 100, p.position.y - 200), 1e-4f);
        EXPECT_LT(p.position.z, dt);
        EXPECT_EQ(p.life, p.maxLife);
        EXPECT_GT(p.life, 0.5f - dt);
    }

    ParticleEmitter fountain;
    ASSERT_TRUE(
        fountain.init(ParticleEmitter::FOUNTAIN, Vec4(), 1.0f, sprite, 400.0f, 8.0f, 192.0f, 256.0f, 0.5f));
    fountain.update(dt);
    ASSERT_FALSE(fountain.particles.empty());
    for (const Particle& p : fountain.particles) {
        const float speed = p.velocity.length3();
        EXPECT_GE(speed, 192.0f - 1e-3f);
        EXPECT_LT(speed, 256.0f);
        // Within 27 degrees of the vertical, on the disc of the spread.
        EXPECT_LE(std::acos(p.velocity.z / speed), 27.0f * 3.1415927f / 180.0f + 1e-4f);
        EXPECT_LE(std::hypot(p.position.x, p.position.y), 8.0f + speed * dt);
    }
}

TEST_F(Emitter, UpdatesAllocateNothingAfterInit)
{
    ASSERT_TRUE(start(ParticleEmitter::FOUNTAIN, 1.0f, 400.0f));
    AllocationCounter counter;
    for (int i = 0; i < 120; ++i)
        emitter.update(0.016f);
    EXPECT_EQ(0, counter.stop());
    // It has emitted, drained and finished.
    EXPECT_FALSE(emitter.isActive());
}
