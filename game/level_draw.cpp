// Drawing of the level: the tiles, image by image, the flat buildings
// before the depth test, the others after it, then units, projectiles, souls
// and particles.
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
    // The tint of each tile as a walk in rows would give it: the one the
    // level was entered with up to the first highlighted tile, white after it.
    const Vec4 entry = render->getColor();
    int firstHighlight = -1;
    for (int y = 0; y < getHeight() && firstHighlight < 0; ++y) {
        for (int x = 0; x < getWidth(); ++x) {
            const Field& field = *fields[y][x];
            if (field.highlight && tileFor(field)) {
                firstHighlight = y * getWidth() + x;
                break;
            }
        }
    }
    // Tiles never overlap (each covers its own field's square, and
    // neighbours meet on exactly the same edges) and are drawn without the
    // depth test, so their order shows nowhere: drawn one image after the
    // other, the tiles of an image reach GL together (those wholly outside
    // the view the renderer leaves out).
    Orientation at = Orientation::PLANE_XY;
    for (const ImagePtr* image : { &tileNeutral, &tilePlayer, &tileEnemy }) {
        if (!*image)
            continue;
        for (int y = 0; y < getHeight(); ++y) {
            for (int x = 0; x < getWidth(); ++x) {
                Field& field = *fields[y][x];
                const ImagePtr& tile = tileFor(field);
                if (&tile != image)
                    continue;
                // The image lies flat and covers the field's square.
                at.position = Vec4(static_cast<float>(x) * w, static_cast<float>(y + 1) * h, 0.0f, 0.0f);
                const int index = y * getWidth() + x;
                render->setColor(field.highlight                        ? HIGHLIGHT
                        : firstHighlight >= 0 && index > firstHighlight ? WHITE
                                                                        : entry);
                render->drawImage(at, tile);
                field.highlight = false;
            }
        }
    }
    render->setColor(firstHighlight >= 0 ? WHITE : entry);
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
