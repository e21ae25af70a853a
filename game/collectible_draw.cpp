// Drawing of a soul: its sprite facing the camera.
#include "game/collectible.h"

#include "engine/math/camera.h"
#include "engine/math/orientation.h"
#include "engine/render/render.h"

using Engine::Math::Orientation;
using Engine::Render::Render;

namespace Game {

void Collectible::draw()
{
    if (!sprite.frame)
        return;
    Render* render = Render::getInstance();
    const Camera* camera = render->getCamera();
    if (camera)
        render->drawSprite(Orientation(*camera, position), sprite);
}

} // namespace Game
