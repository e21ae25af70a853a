// Drawing of every unit: its sprite facing the way it walks, the red tint of
// a fresh hit, and the health bar of a wounded unit.
#include "game/unit.h"

#include "engine/math/camera.h"
#include "engine/math/orientation.h"
#include "engine/render/render.h"
#include "game/level.h"
#include "game/turret.h"

#include <vector>

using Engine::Math::Orientation;
using Engine::Render::Render;
namespace Direction = Engine::Graphics::Direction;

namespace Game {

namespace {

const Vec4 WHITE(1.0f, 1.0f, 1.0f, 1.0f);
const Vec4 HIT_TINT(1.0f, 0.25f, 0.25f, 1.0f);

// The corners of one bar, reused by every draw so that drawing allocates
// nothing after the first bar. Main thread only, like all drawing.
std::vector<Vec4>& barCorners()
{
    static std::vector<Vec4> corners(4);
    return corners;
}

// The rectangle from x0 to x1 and y - 2 to y + 2 at height z.
void drawBar(Render& render, float x0, float x1, float y, float z, const Vec4& outline, const Vec4& fill)
{
    std::vector<Vec4>& corners = barCorners();
    corners[0] = Vec4(x0, y - 2.0f, z, 0.0f);
    corners[1] = Vec4(x1, y - 2.0f, z, 0.0f);
    corners[2] = Vec4(x1, y + 2.0f, z, 0.0f);
    corners[3] = Vec4(x0, y + 2.0f, z, 0.0f);
    render.drawPolygon(corners, outline, fill);
}

} // namespace

void Unit::draw(float)
{
    if (!level || !sprite.frame)
        return;
    // Acolytes inside the base are hidden.
    if (getKind() == ACOLYTE) {
        const Field* field = level->getField(level->fieldAt(position));
        if (field && field->building && field->building->getType() == Turret::PLAYER_BASE)
            return;
    }
    Render* render = Render::getInstance();
    const Camera* camera = render->getCamera();
    if (!camera)
        return;
    const bool left = Vec4::dot4(waypoint - position, camera->orientation.direction) < 0.0f;
    sprite.setDirection(left ? Direction::LEFT : Direction::RIGHT);

    const bool flashing = hitFlash > 0.0f;
    if (flashing)
        render->setColor(HIT_TINT);
    render->drawSprite(Orientation(*camera, position), sprite);
    if (flashing)
        render->setColor(WHITE);

    if (!(health > 0.0f) || !(health < maxHealth) || !sprite.frame->image)
        return;
    const int width = sprite.frame->image->getWidth();
    const float half = static_cast<float>(width / 2);
    const float r = health / maxHealth;
    const float x0 = position.x - half;
    drawBar(
        *render, x0, position.x + half, position.y, position.z - 0.1f, WHITE, Vec4(0.0f, 0.0f, 0.0f, 0.75f));
    drawBar(*render, x0, x0 + r * static_cast<float>(width), position.y, position.z,
        Vec4(0.0f, 0.0f, 0.0f, 0.0f), Vec4(1.0f - r, r, 0.0f, 0.75f + 0.15f * r));
}

} // namespace Game
