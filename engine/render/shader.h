// Shader: one linked GLSL program (a vertex and a fragment shader) with a
// cache of the uniform locations and uniform block indices asked of it.
//
// The sources come from a shader source file (engine/render/shadersource.h)
// read through the resource layer. Made, shared by path and deleted by
// ShaderManager (engine/render/shadermanager.h) and held through ShaderPtr
// handles, normally inside a ShaderBinding; the program is deleted with the
// shader when the last handle lets go. Needs a current GL context.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/refcounted.h"

#include <GL/glew.h>

#include <cstdint>
#include <map>
#include <string>

namespace Engine::Render {

class ShaderManager;

class Shader : public Engine::Core::RefCounted {
public:
    ~Shader() override;

    // Builds the program from the sources of the path; true when a program
    // is linked. Nothing is left behind on failure.
    bool load(const std::string& path);
    // Deletes the program and empties the cache.
    void clear();

    // The location of a uniform; negative when the program has none of that
    // name (not cached, so asked again next time).
    int getUniformLocation(const std::string& name);
    // The index of a uniform block; GL_INVALID_INDEX when there is none.
    GLuint getUniformBlockIndex(const std::string& name);

    GLuint getProgram() const { return program; }

private:
    friend class ShaderManager;
    Shader() = default;

    GLuint program = 0;
    // Locations and block indices by name, in one map.
    std::map<std::string, int32_t> cache;
};

using ShaderPtr = Engine::Core::Handle<Shader>;

} // namespace Engine::Render

// Handles reach the manager through the shared traits, instantiated in its
// source file.
namespace Engine::Core {

template <> struct HandleTraits<Render::Shader> : ManagedHandleTraits<Render::Shader, Render::ShaderManager> {
};
extern template struct ManagedHandleTraits<Render::Shader, Render::ShaderManager>;

} // namespace Engine::Core
