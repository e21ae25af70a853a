#include "engine/render/render.h"

namespace Engine {
namespace Render {

Render* Render::getInstance()
{
    static Render* instance = new Render();
    return instance;
}

Render::Render() { }

Render::~Render() { }

void Render::bindTexture(int unit, GLuint id)
{
    if (unit < 0)
        return;
    if (unit != activeUnit) {
        activeUnit = unit;
        glActiveTexture(GL_TEXTURE0 + unit);
    }
    if (unit >= static_cast<int>(boundTextures.size())) {
        // Outside the cache (no context yet, or a unit the card lacks).
        glBindTexture(GL_TEXTURE_2D, id);
        return;
    }
    if (boundTextures[unit] != id) {
        boundTextures[unit] = id;
        glBindTexture(GL_TEXTURE_2D, id);
    }
}

void Render::forgetTexture(GLuint id)
{
    for (GLuint& bound : boundTextures) {
        if (bound == id)
            bound = 0;
    }
}

} // namespace Render
} // namespace Engine
