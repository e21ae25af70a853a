// Particle: one particle of a ParticleEmitter (game/particleemitter.h), which
// holds them by value. Pure arithmetic, no engine header but Vec4.
#pragma once

#include "engine/math/vec4.h"

namespace Game {

struct Particle {
    // Seconds left; dead at 0 or below.
    float life = 0.0f;
    float maxLife = 0.0f;
    Vec4 position;
    // World units per second.
    Vec4 velocity;

    // One step while alive: ages, moves, falls under gravity and bounces off
    // the ground.
    void update(float dt);
};

} // namespace Game
