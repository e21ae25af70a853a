// Burst and expectBurst: what a particle emitter was started with, checked
// field by field, for the suites of whatever leaves particle bursts. Header
// only; needs no window.
#pragma once

#include "engine/graphics/sprite.h"
#include "engine/math/vec4.h"
#include "game/particleemitter.h"

#include <gtest/gtest.h>

#include <string>

struct Burst {
    int mode;
    Vec4 position;
    float duration;
    std::string spriteFile;
    float rate;
    float spread;
    float minSpeed;
    float maxSpeed;
    float lifetime;
};

inline void expectBurst(const Burst& expected, const Game::ParticleEmitter& emitter)
{
    EXPECT_EQ(expected.mode, emitter.mode);
    EXPECT_EQ(expected.position, emitter.position);
    EXPECT_FLOAT_EQ(expected.duration, emitter.duration);
    ASSERT_NE(nullptr, emitter.sprite.sprite);
    EXPECT_EQ(expected.spriteFile, emitter.sprite.sprite->file);
    EXPECT_FLOAT_EQ(1.0f / expected.rate, emitter.period);
    EXPECT_FLOAT_EQ(expected.spread, emitter.spread);
    EXPECT_EQ(expected.minSpeed, emitter.minSpeed);
    EXPECT_EQ(expected.maxSpeed, emitter.maxSpeed);
    EXPECT_EQ(expected.lifetime, emitter.lifetime);
}
