// Render: the one renderer of the process.
//
// Owns the window, the OpenGL context and the cache of the texture bound to
// each texture unit. Made on first use by Render::getInstance and never
// deleted. Needs SDL2 and GLEW; every call but getInstance runs on the main
// thread with the context current.
#pragma once

#include <GL/glew.h>

#include <vector>

namespace Engine::Core {
template <class T> class Handle;
} // namespace Engine::Core

namespace Engine {
namespace Render {

class Texture;
using TexturePtr = Engine::Core::Handle<Texture>;

class Render {
public:
    static Render* getInstance();

    // Binds a texture on a unit through the per-unit cache: GL is called only
    // when the unit or the texture differs from what the cache believes.
    void bindTexture(int unit, GLuint id);
    void bindTexture(int unit, const TexturePtr& texture);
    // Drops a texture that is about to be deleted from every unit of the
    // cache, so that a reused GL name is bound again.
    void forgetTexture(GLuint id);
    void forgetTexture(const TexturePtr& texture);

private:
    Render();
    ~Render();
    Render(const Render&) = delete;
    Render& operator=(const Render&) = delete;

    int activeUnit = 0;
    std::vector<GLuint> boundTextures;
};

} // namespace Render
} // namespace Engine
