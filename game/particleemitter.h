// ParticleEmitter: a burst of particles, a fountain (mode 0) spraying
// upwards in a cone or a ring (mode 1) shooting straight up from a circle.
//
// The creator (a building, a projectile, an acolyte or the level itself)
// makes the emitter, calls init and hands it to Level::addParticleEmitter
// whatever init returned (after a failed init it sets `remaining` to 0 so the
// emitter ends in its first update); the level updates it while it emits or
// has live particles and deletes it once it has neither. init reserves the
// emitter's whole capacity, so update never allocates. Drawing is in
// particleemitter_draw.cpp.
#pragma once

#include "engine/graphics/spriteinstance.h"
#include "engine/math/vec4.h"
#include "game/particle.h"

#include <vector>

namespace Game {

class ParticleEmitter {
public:
    enum Mode : int {
        FOUNTAIN = 0,
        RING = 1,
    };

    ParticleEmitter();
    virtual ~ParticleEmitter();
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;

    bool init(int mode, const Vec4& position, float duration, const Engine::Graphics::SpriteInstance& sprite,
        float rate, float spread, float minSpeed, float maxSpeed, float lifetime);
    void update(float dt);
    void draw();
    // Still emitting or still holding live particles.
    bool isActive() const;
    // The opacity a particle is drawn with: 1 for the first nine tenths of
    // its life, then falling linearly to 0.
    static float fade(const Particle& particle);

    std::vector<Particle> particles;
    float remaining = 0.0f;
    float duration = 0.0f;
    float emitBank = 0.0f;
    Engine::Graphics::SpriteInstance sprite;
    Vec4 position;
    int mode = FOUNTAIN;
    float period = 1.0f;
    float spread = 0.0f;
    float minSpeed = 0.0f;
    float maxSpeed = 0.0f;
    float lifetime = 0.0f;
    // trunc(rate * duration), fixed by init; the array never holds more.
    size_t capacity = 0;

    // Bounds the capacity of an absurd rate or duration, so the count stays
    // within what a size_t holds; no burst of the game comes near it.
    static constexpr size_t MAX_CAPACITY = 1 << 16;

private:
    // A new particle of the step dt, from the random fractions of its mode.
    Particle makeParticle(float dt) const;
};

} // namespace Game
