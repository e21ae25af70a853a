// Texture: a two-dimensional GL texture with its name and size.
//
// Level 0 only, internal format GL_RGBA, filled from 8-bit RGBA pixels. Made,
// shared and deleted by TextureManager (engine/render/texturemanager.h) and
// held through TexturePtr handles; the GL texture is deleted by the manager
// when the last handle lets go. Needs GLEW (and a current GL context for
// everything but the accessors).
#pragma once

#include "engine/core/handle.h"
#include "engine/core/refcounted.h"

#include <GL/glew.h>

#include <string>

namespace Engine::Render {

class TextureManager;

class Texture : public Engine::Core::RefCounted {
public:
    ~Texture() override;

    // The image file's resource name, the bitmap's name, or "<unnamed>".
    const std::string& getName() const { return name; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    GLuint getId() const { return id; }

    // Writes the texture's pixels as a TGA file; true when it was written.
    bool save(const std::string& path) const;

private:
    friend class TextureManager;
    explicit Texture(const std::string& name)
        : name(name)
    {
    }

    std::string name;
    int width = 0;
    int height = 0;
    GLuint id = 0;
};

using TexturePtr = Engine::Core::Handle<Texture>;

} // namespace Engine::Render

// Handles reach the manager through the shared traits, instantiated in its
// source file.
namespace Engine::Core {

template <>
struct HandleTraits<Render::Texture> : NamedHandleTraits<Render::Texture, Render::TextureManager> {
};
extern template struct ManagedHandleTraits<Render::Texture, Render::TextureManager>;
extern template struct NamedHandleTraits<Render::Texture, Render::TextureManager>;

} // namespace Engine::Core
