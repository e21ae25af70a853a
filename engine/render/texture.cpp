#include "engine/render/texture.h"

#include <SOIL/SOIL.h>

#include <new>

namespace Engine::Render {

// The GL texture is deleted by TextureManager::free.
Texture::~Texture() = default;

bool Texture::save(const std::string& path) const
{
    if (width <= 0 || height <= 0)
        return false;
    unsigned char* pixels = new (std::nothrow) unsigned char[static_cast<size_t>(width) * height * 4];
    if (!pixels)
        return false;

    GLint bound = 0;
    GLint alignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // Rows of width * 4 bytes are tightly packed at an alignment of 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);

    const bool saved = SOIL_save_image(path.c_str(), SOIL_SAVE_TYPE_TGA, width, height, 4, pixels) != 0;
    delete[] pixels;
    return saved;
}

} // namespace Engine::Render
