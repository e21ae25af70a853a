// ShaderManager: makes, shares by path and deletes shaders
// (engine/render/shader.h).
//
// get() returns a ShaderBinding with no values around the shader of a path,
// loading it on the first request; a shader is deleted, with its program, as
// soon as the last handle on it lets go, and read again at the next request.
// Needs a current GL context; while Headless is on (headless.h) every
// binding comes back without a shader. Lifetime rules:
// engine/core/resourcemanager.h.
#pragma once

#include "engine/core/resourcemanager.h"
#include "engine/render/shader.h"
#include "engine/render/shaderbinding.h"

#include <string>

namespace Engine::Render {

class ShaderManager : public Engine::Core::ResourceManager<ShaderManager, Shader> {
public:
    // A binding to the shader of that path; without a shader when loading
    // failed.
    ShaderBinding get(const std::string& path);

private:
    friend class Engine::Core::ResourceManager<ShaderManager, Shader>;
    ShaderManager() = default;
    ~ShaderManager() = default;

    void logRefusal(const Shader& shader) const;
    void logUnlink(const std::string&) const { }
    void release(Shader&) { }
    void logDeletion(const Shader& shader) const;
};

} // namespace Engine::Render
