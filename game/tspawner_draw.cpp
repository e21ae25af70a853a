// Drawing of the burrow: the building's sprite, and during an overcharge the
// glow above it, drawn with the depth test although burrows are drawn in the
// flat pass.
#include "game/tspawner.h"

#include "engine/math/camera.h"
#include "engine/math/orientation.h"
#include "engine/render/render.h"
#include "game/level.h"

using Engine::Math::Orientation;
using Engine::Render::Render;

namespace Game {

void TSpawner::draw(float alpha)
{
    Turret::draw(alpha);
    if (state != OVERCHARGE || !level || !overchargeSprite.frame)
        return;
    Render* render = Render::getInstance();
    const Camera* camera = render->getCamera();
    if (!camera)
        return;
    const Orientation billboard(*camera, level->fieldCentre(position) + Vec4(0, 0, 2, 0));
    const Orientation at(billboard.position, billboard.direction, billboard.up, Vec4(1, 1, 1, 0));
    render->setDepthTest(true);
    render->drawSprite(at, overchargeSprite);
    render->setDepthTest(false);
}

} // namespace Game
