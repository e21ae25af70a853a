/*
 * Uploads a binding's values after its program is current: plain values go to their own locations,
 * while each texture is bound to the next unit from 1 upward, in map order.
 */
#include "engine/render/shaderbinding.h"

#include "engine/render/render.h"
#include "engine/render/shadermanager.h"

namespace Engine::Render {

ShaderBinding::ShaderBinding(const std::string& path)
    : ShaderBinding(ShaderManager::getInstance().get(path))
{
}

void ShaderBinding::apply()
{
    if (!shader)
        return;
    int unit = 1;
    for (const auto& [location, uniform] : uniforms) {
        if (uniform.type != Uniform::TEXTURE) {
            uniform.upload(location);
            continue;
        }
        Render::getInstance()->bindTexture(unit, uniform.value[0]);
        // The sampler uniform is set to the unit its texture was just bound to.
        glUniform1i(location, unit);
        ++unit;
    }
}

} // namespace Engine::Render
