// Drawing of every projectile: its sprite turned the way it flies as seen
// on the screen.
#include "game/projectile.h"

#include "engine/graphics/sprite.h"
#include "engine/math/camera.h"
#include "engine/math/orientation.h"
#include "engine/render/render.h"

#include <cmath>

using Engine::Graphics::Sprite;
using Engine::Math::Orientation;
using Engine::Render::Render;

namespace Game {

namespace {
constexpr float DEGREES_PER_RADIAN = 57.29577951308232f;
}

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
    // The flight direction in view space: x is screen right, y screen up.
    const Vec4 v = Vec4::normalise4(camera->viewMatrix * direction);
    if (v != Vec4()) {
        const float fromUp = std::acos(std::fmax(-1.0f, std::fmin(1.0f, v.y))) * DEGREES_PER_RADIAN;
        const float angle = v.x > 0.0f ? 360.0f - fromUp : fromUp;
        sprite.setDirection(Sprite::directionFromAngle(Engine::Graphics::Direction::UP, angle));
    }
    render->drawSprite(Orientation(*camera, position), sprite);
}

} // namespace Game
