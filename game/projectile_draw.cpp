// Drawing of every projectile: its sprite turned the way it flies as seen
// on the screen.
#include "game/projectile.h"

#include "engine/math/camera.h"
#include "engine/math/orientation.h"
#include "engine/render/render.h"

using Engine::Math::Orientation;
using Engine::Render::Render;

namespace Game {

void Projectile::draw(float)
{
    if (!sprite.frame)
        return;
    Render* render = Render::getInstance();
    Camera* camera = render->getCamera();
    if (!camera)
        return;
    if (camera->viewDirty)
        camera->updateView();
    const int facing = facingOnScreen(camera->viewMatrix, direction);
    if (facing >= 0)
        sprite.setDirection(facing);
    render->drawSprite(Orientation(*camera, position), sprite);
}

} // namespace Game
