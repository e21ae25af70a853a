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
    float words[16];
    for (const auto& [location, uniform] : uniforms) {
        switch (uniform.type) {
        case Uniform::INTEGER:
            glUniform1i(location, uniform.asInt());
            break;
        case Uniform::FLOAT:
            glUniform1f(location, uniform.asFloat());
            break;
        case Uniform::VECTOR:
        case Uniform::COLOR:
            uniform.asFloats(words);
            glUniform4fv(location, 1, words);
            break;
        case Uniform::MATRIX:
            uniform.asFloats(words);
            glUniformMatrix4fv(location, 1, GL_TRUE, words);
            break;
        case Uniform::TEXTURE:
            Render::getInstance()->bindTexture(unit, uniform.value[0]);
            glUniform1i(location, unit);
            ++unit;
            break;
        default:
            break;
        }
    }
}

} // namespace Engine::Render
