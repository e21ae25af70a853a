// Drawing of the building base: the billboard sprite and the upgrade markers.
#include "game/turret.h"

#include "engine/math/camera.h"
#include "engine/math/orientation.h"
#include "engine/render/render.h"
#include "game/level.h"

using Engine::Math::Orientation;
using Engine::Render::Render;

namespace Game {

void Turret::draw(float)
{
    Render* render = Render::getInstance();
    const Camera* camera = render->getCamera();
    if (!camera || !level || !sprite.frame)
        return;
    const Orientation billboard(*camera, level->fieldCentre(position));
    render->drawSprite(billboard, sprite);

    const int type = getType();
    if (type != SINGLE_TARGET && type != AREA_OF_EFFECT && type != MINE)
        return;
    if (!upgradeSprite.frame)
        return;
    // One pair of markers per upgrade, on either side of the building and
    // 8 units apart along the world's y axis.
    const float side = 0.4f * static_cast<float>(level->getFieldWidth());
    const Vec4 scale(1.0f, 1.0f, 1.0f, 0.0f);
    for (int i = 0; i < upgradeLevel; ++i) {
        const float step = 8.0f * static_cast<float>(i);
        const Orientation left(
            billboard.position + Vec4(-side, step, 0, 0), billboard.direction, billboard.up, scale);
        render->drawSprite(left, upgradeSprite);
        const Orientation right(
            billboard.position + Vec4(side, -step, 0, 0), billboard.direction, billboard.up, scale);
        render->drawSprite(right, upgradeSprite);
    }
}

} // namespace Game
