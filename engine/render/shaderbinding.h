// ShaderBinding: a shader together with the uniform values of one use of it.
//
// Holds a counted handle on the shader (null when none was loaded) and a map
// from uniform location to value, uploaded by apply() in ascending order of
// location after the program has been made current (Render::useShader).
// Texture values go to units 1, 2, 3 ... in that order; unit 0 is the drawn
// texture's, bound by the renderer itself. Copies share the shader and copy
// the values. Needs a current GL context for apply().
#pragma once

#include "engine/render/shader.h"
#include "engine/render/uniform.h"

#include <map>
#include <string>

namespace Engine::Render {

class ShaderBinding {
public:
    ShaderBinding() = default;
    // The shader of that path from ShaderManager (loaded on first use,
    // shared afterwards), no values; no shader when loading failed.
    explicit ShaderBinding(const std::string& path);

    // Uploads the values to the current program; nothing without a shader.
    void apply();

    ShaderPtr shader;
    std::map<int, Uniform> uniforms;
};

} // namespace Engine::Render
