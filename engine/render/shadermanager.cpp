/*
 * Hands out ShaderBindings by path. A shader already registered is shared; otherwise a new one is
 * allocated, loaded and registered under the path. A shader that fails to load is never
 * registered. Also supplies the log lines the shared handle traits write when a shader is kept or
 * deleted.
 */
#include "engine/render/shadermanager.h"

#include "engine/debug/log.h"
#include "engine/render/headless.h"

namespace Engine::Render {

ShaderBinding ShaderManager::get(const std::string& path)
{
    ShaderBinding binding;
    // No program can be compiled without GL: the binding stays without one.
    if (Headless::isOn())
        return binding;
    if (Shader* known = find(path)) {
        binding.shader.reset(known);
        return binding;
    }
    Log::info(LOG_HERE, "ShaderManager.get: Wczytywanie \"%s\"", path.c_str());
    Shader* shader = allocate([] { return new Shader(); });
    if (!shader) {
        Log::error(LOG_HERE, "ShaderManager.get: Nie udalo sie zajac miejsca na shadera");
        return binding;
    }
    Log::debug(LOG_HERE, "ShaderManager.get: Zaalokowano pamiec");
    if (!shader->load(path)) {
        Log::error(LOG_HERE, "ShaderManager.get: Nie udalo sie wczytac \"%s\"", path.c_str());
        // Discarded rather than added, so the path stays unknown and the next get() tries to load
        // it again.
        discard(shader);
        return binding;
    }
    Log::ok(LOG_HERE, "ShaderManager.get: Wczytano \"%s\"", path.c_str());
    add(shader, path);
    binding.shader.reset(shader);
    return binding;
}

void ShaderManager::logRefusal(const Shader& shader) const
{
    Log::debug(LOG_HERE, "ShaderManager.free: Shader [GLid: %u] ma %d referencji, nie jest kasowany",
        shader.getProgram(), shader.getRefCount());
}

void ShaderManager::logDeletion(const Shader& shader) const
{
    Log::debug(LOG_HERE, "ShaderManager.free: Kasowanie shadera [GLid: %u]", shader.getProgram());
}

} // namespace Engine::Render

// The explicit instantiation that the header's extern template declaration refers to.
template struct Engine::Core::ManagedHandleTraits<Engine::Render::Shader, Engine::Render::ShaderManager>;
