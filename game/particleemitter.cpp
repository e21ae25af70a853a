/*
 * Runs a burst of particles. init fixes the timing and the capacity from the rate and the
 * duration. While the emission lasts, update ages the live particles, spawns new ones from a time
 * bank and then drops the dead ones, and makeParticle places each new particle by the emitter's
 * mode. The bank gains the step time and pays one period per particle: at rate 10 a step of 0.25 s
 * spawns two and keeps about 0.05 s. New particles take dead slots before the vector grows, and it
 * never grows past the capacity that init reserved.
 */
#include "game/particleemitter.h"

#include "engine/debug/log.h"
#include "game/random.h"

#include <algorithm>
#include <cmath>

namespace Game {

namespace {

constexpr float TWO_PI = 6.28318530717958647692f;
constexpr float HALF_PI = 1.57079632679489661923f;
// The most particles one update spawns, however long the step.
constexpr float MOST_SPAWNS = 50.0f;

bool isDead(const Particle& particle) { return !(particle.life > 0.0f); }

} // namespace

ParticleEmitter::ParticleEmitter() { }

ParticleEmitter::~ParticleEmitter() { }

bool ParticleEmitter::init(int emitMode, const Vec4& at, float emitTime,
    const Engine::Graphics::SpriteInstance& look, float rate, float radius, float slowest, float fastest,
    float life)
{
    // Without a sprite the burst could not be drawn, so init fails before it changes any field.
    if (!look.sprite)
        return false;
    // A rate under 0.01 would give a period of more than 100 seconds between particles, so init
    // logs a warning and refuses it.
    if (rate < 0.01f) {
        Log::warning(LOG_HERE, "Za niskie tempo generowania czastek: %f", rate);
        return false;
    }
    remaining = emitTime;
    duration = emitTime;
    sprite.setSprite(look.sprite);
    position = at;
    mode = emitMode;
    spread = radius;
    minSpeed = slowest;
    maxSpeed = fastest;
    lifetime = life;
    period = 1.0f / rate;
    // For example, rate 30 over 2 seconds gives a capacity of 60. A product of zero or less gives
    // 0. The min with MAX_CAPACITY runs before the cast, so the float always fits a size_t.
    const float wanted = std::trunc(rate * emitTime);
    capacity = wanted > 0.0f ? static_cast<size_t>(std::min(wanted, static_cast<float>(MAX_CAPACITY))) : 0;
    particles.reserve(capacity);
    return true;
}

float ParticleEmitter::fade(const Particle& particle)
{
    // The particle fades over its last tenth: with maxLife 2, fading starts at 0.2 s, and at life
    // 0.1 it is drawn at 0.5.
    const float fadeFrom = 0.1f * particle.maxLife;
    return particle.life <= fadeFrom ? particle.life / fadeFrom : 1.0f;
}

bool ParticleEmitter::isActive() const { return remaining > 0.0f || !particles.empty(); }

void ParticleEmitter::update(float dt)
{
    if (!isActive())
        return;
    // Live particles move before the spawning, so a newborn is not also moved in its first step;
    // its age offset places it instead.
    remaining -= dt;
    for (Particle& particle : particles) {
        if (particle.life > 0.0f)
            particle.update(dt);
    }
    if (remaining > 0.0f) {
        // The bank is capped at 50 periods, so one long step spawns no more than 50 particles.
        emitBank = std::min(emitBank + dt, MOST_SPAWNS * period);
        // New particles take the places of dead ones, first to last.
        size_t slot = 0;
        while (emitBank > period) {
            emitBank -= period;
            // At capacity the bank is emptied, so the backlog does not burst out once slots free
            // up. This test counts dead slots too.
            if (particles.size() >= capacity) {
                emitBank = 0.0f;
                break;
            }
            // slot only moves forward within one update, so each spawn searches on from the last
            // reused place.
            while (slot < particles.size() && !isDead(particles[slot]))
                ++slot;
            if (slot < particles.size())
                particles[slot] = makeParticle(dt);
            else
                particles.push_back(makeParticle(dt));
        }
    }
    // The dead are erased only after spawning, so their slots could be reused first.
    particles.erase(std::remove_if(particles.begin(), particles.end(), isDead), particles.end());
}

Particle ParticleEmitter::makeParticle(float dt) const
{
    // The remaining share of the emission: 1 at the start, falling to 0.
    const float share = remaining / duration;
    Particle particle;
    const float azimuth = Random::fraction() * TWO_PI;
    const float c = std::cos(azimuth);
    const float s = std::sin(azimuth);
    if (mode == FOUNTAIN) {
        // The cone narrows from 27 to 9 degrees round the vertical.
        const float cone = Random::fraction() * HALF_PI * (0.1f + 0.2f * share);
        // The ring of launch points shrinks from the full spread to half of it as the emission
        // runs out.
        const float radius = Random::fraction() * spread * (0.5f + 0.5f * share);
        // A random age within the step places the particle as if it had been born earlier in the
        // step and shortens its life by the same amount. This spreads the spawns of one step
        // instead of stacking them.
        const float age = Random::fraction() * dt;
        const float speed = minSpeed + Random::fraction() * (maxSpeed - minSpeed);
        particle.velocity
            = Vec4(speed * std::sin(cone) * c, speed * std::sin(cone) * s, speed * std::cos(cone), 0.0f);
        particle.position = position + Vec4(radius * c, radius * s, 0.0f, 0.0f) + particle.velocity * age;
        particle.life = particle.maxLife = lifetime - age;
    } else {
        // Straight up from the circle, raised by the age itself.
        const float age = Random::fraction() * dt;
        const float speed = minSpeed + Random::fraction() * (maxSpeed - minSpeed);
        particle.velocity = Vec4(0.0f, 0.0f, speed, 0.0f);
        particle.position = position + Vec4(spread * c, spread * s, age, 0.0f);
        particle.life = particle.maxLife = lifetime - age;
    }
    return particle;
}

} // namespace Game
