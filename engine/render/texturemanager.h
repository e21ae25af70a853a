// TextureManager: makes, shares and deletes textures (engine/render/texture.h).
//
// The usual road is by file: the bitmap of the image file is taken from
// BitmapManager, uploaded, and let go again. Textures can also be made from a
// bitmap (an atlas), around an existing GL texture, or given new pixels.
// Every operation leaves the GL_TEXTURE_BINDING_2D of the active unit as it
// found it, so the renderer's per-unit cache stays true. New pixels for a
// texture and a record with new sampling around a GL name first issue the
// renderer's waiting draws (Render::flush), which were asked for with the
// texture as it was. Deleting a texture first makes the renderer forget its
// id (which issues them too), then deletes the GL texture.
// Needs a current GL context, except while Headless is on (headless.h:
// sizes only, no GL name). Lifetime rules: engine/core/resourcemanager.h.
#pragma once

#include "engine/core/resourcemanager.h"
#include "engine/render/texture.h"

#include <string>

namespace Engine::Graphics {
class Bitmap;
}

namespace Engine::Render {

class TextureManager : public Engine::Core::ResourceManager<TextureManager, Texture> {
public:
    // The texture of the image file of that resource name, shared by name.
    TexturePtr get(const std::string& path);
    // A new unnamed texture with the bitmap's pixels, named like the bitmap.
    TexturePtr get(const Engine::Graphics::Bitmap& bitmap);
    // A new record around an existing GL texture, which from then on belongs
    // to the record.
    TexturePtr get(GLuint id, int width, int height);
    // Replaces the pixels of a listed texture with a bitmap of the same size.
    TexturePtr get(Texture& texture, const Engine::Graphics::Bitmap& bitmap);

private:
    friend class Engine::Core::ResourceManager<TextureManager, Texture>;
    TextureManager() = default;
    ~TextureManager() = default;

    void logRefusal(const Texture& texture) const;
    void logUnlink(const std::string& key) const;
    void release(Texture& texture);
    void logDeletion(const Texture& texture) const;
};

} // namespace Engine::Render
