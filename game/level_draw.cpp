// Drawing of the level: the tiles, the flat buildings before the depth test,
// the others after it, then units, projectiles, souls and particles.
#include "game/level.h"

#include "engine/math/orientation.h"
#include "engine/render/render.h"
#include "game/collectible.h"
#include "game/particleemitter.h"
#include "game/projectile.h"
#include "game/turret.h"
#include "game/unit.h"

using Engine::Graphics::ImagePtr;
using Engine::Math::Orientation;
using Engine::Render::Render;

namespace Game {

namespace {

const Vec4 WHITE(1.0f, 1.0f, 1.0f, 1.0f);
// The tint of a highlighted field's tile.
const Vec4 HIGHLIGHT(1.2f, 1.3f, 1.2f, 1.0f);

} // namespace

void Level::draw(float alpha)
{
    Render* render = Render::getInstance();
    render->setDepthTest(false);
    drawTiles();
    render->setColor(WHITE);
    drawBuildings(alpha, true);
    render->setDepthTest(true);
    drawBuildings(alpha, false);
    for (const std::unique_ptr<Unit>& unit : units)
        unit->draw(alpha);
    for (const std::unique_ptr<Projectile>& projectile : projectiles)
        projectile->draw(alpha);
    for (const std::unique_ptr<Collectible>& soul : souls)
        soul->draw();
    for (const std::unique_ptr<ParticleEmitter>& emitter : particleEmitters)
        emitter->draw();
}

void Level::drawTiles()
{
    Render* render = Render::getInstance();
    const float w = static_cast<float>(getFieldWidth());
    const float h = static_cast<float>(getFieldHeight());
    Orientation at = Orientation::PLANE_XY;
    for (int y = 0; y < getHeight(); ++y) {
        for (int x = 0; x < getWidth(); ++x) {
            Field& field = *fields[y][x];
            const ImagePtr& tile = tileFor(field);
            if (!tile)
                continue;
            // The image lies flat and covers the field's square.
            at.position = Vec4(static_cast<float>(x) * w, static_cast<float>(y + 1) * h, 0.0f, 0.0f);
            if (field.highlight)
                render->setColor(HIGHLIGHT);
            render->drawImage(at, tile);
            if (field.highlight) {
                render->setColor(WHITE);
                field.highlight = false;
            }
        }
    }
}

void Level::drawBuildings(float alpha, bool flat)
{
    for (auto& row : fields) {
        for (std::unique_ptr<Field>& field : row) {
            Turret* building = field->building;
            if (building && building->isFlat() == flat)
                building->draw(alpha);
        }
    }
}

} // namespace Game
