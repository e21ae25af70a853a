// ImageManager: makes, shares and deletes images (engine/graphics/image.h).
//
// An image is asked for by the resource name of an image file (the whole
// texture of that file, shared by name) or as a rectangle of a texture or of
// a new texture made from a bitmap (shared by name when a name is given).
// Lifetime rules: engine/core/resourcemanager.h.
#pragma once

#include "engine/core/resourcemanager.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/image.h"

#include <string>

namespace Engine::Graphics {

class ImageManager : public Engine::Core::ResourceManager<ImageManager, Image> {
public:
    // The whole texture of the image file of that name, shared by name.
    ImagePtr get(const std::string& name);
    // A rectangle of the texture; with a non-empty name it is shared by that
    // name (a later request of the name gets this image, whatever it asks).
    ImagePtr get(const Engine::Render::TexturePtr& texture, int x, int y, int width, int height,
        const std::string& name);
    // As above, on a new texture made from the bitmap.
    ImagePtr get(const BitmapPtr& bitmap, int x, int y, int width, int height, const std::string& name);
    // A new unnamed image of the whole texture.
    ImagePtr get(const Engine::Render::TexturePtr& texture);
    // A new unnamed image of the whole of a new texture made from the bitmap.
    ImagePtr get(const BitmapPtr& bitmap);

private:
    friend class Engine::Core::ResourceManager<ImageManager, Image>;
    ImageManager() = default;
    ~ImageManager() = default;

    void logRefusal(const Image& image) const;
    void logUnlink(const std::string& key) const;
    void release(Image&) { }
    void logDeletion(const Image& image) const;
    // A new empty image, with the allocation's log lines; null when memory
    // ran out.
    Image* newImage();
};

} // namespace Engine::Graphics
