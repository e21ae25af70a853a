// Drawing of a burst: every live particle as the emitter's sprite facing the
// camera, fading out over the last tenth of its life.
#include "game/particleemitter.h"

#include "engine/math/camera.h"
#include "engine/math/orientation.h"
#include "engine/render/render.h"

using Engine::Math::Orientation;
using Engine::Render::Render;

namespace Game {

void ParticleEmitter::draw()
{
    if (!sprite.frame)
        return;
    Render* render = Render::getInstance();
    const Camera* camera = render->getCamera();
    if (!camera)
        return;
    const Orientation base(*camera, Vec4());
    const Vec4 scale(1.0f, 1.0f, 1.0f, 0.0f);
    for (const Particle& particle : particles) {
        if (!(particle.life > 0.0f))
            continue;
        render->setColor(Vec4(1.0f, 1.0f, 1.0f, fade(particle)));
        render->drawSprite(
            Orientation(particle.position + base.position, base.direction, base.up, scale), sprite);
    }
    render->setColor(Vec4(1.0f, 1.0f, 1.0f, 1.0f));
}

} // namespace Game
