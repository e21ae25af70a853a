// Image: a rectangle of a texture, what one sprite frame, board tile or menu
// background shows.
//
// Images share their texture through a TexturePtr, so many images can cut one
// texture into pieces. An image has no name of its own (a named image is named
// only by its key in ImageManager). The rectangle is in pixels of the texture,
// row 0 being the image file's first row, and may reach outside the texture.
// Made, shared and deleted by ImageManager (engine/graphics/imagemanager.h).
#pragma once

#include "engine/core/handle.h"
#include "engine/core/refcounted.h"
#include "engine/render/texture.h"

#include <string>

namespace Engine::Graphics {

class ImageManager;

class Image : public Engine::Core::RefCounted {
public:
    // Lets go of the texture, which may delete it in turn.
    ~Image() override;

    const Engine::Render::TexturePtr& getTexture() const { return texture; }
    int getX() const { return x; }
    int getY() const { return y; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }

private:
    friend class ImageManager;
    Image() = default;

    Engine::Render::TexturePtr texture;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

using ImagePtr = Engine::Core::Handle<Image>;

} // namespace Engine::Graphics

// Handles reach the manager through the shared traits, instantiated in its
// source file.
namespace Engine::Core {

template <>
struct HandleTraits<Graphics::Image> : NamedHandleTraits<Graphics::Image, Graphics::ImageManager> {
};
extern template struct ManagedHandleTraits<Graphics::Image, Graphics::ImageManager>;
extern template struct NamedHandleTraits<Graphics::Image, Graphics::ImageManager>;

} // namespace Engine::Core
