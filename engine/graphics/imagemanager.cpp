/*
 * Builds the images ImageManager hands out. Each request either returns an image already
 * registered under its name, or allocates a new one through newImage, fills in its rectangle and
 * texture, and registers it with add, named or not. Textures come from TextureManager, loaded by
 * resource name or made from a bitmap. When that load fails, the fresh image is handed back with
 * discard before anything is registered. A named request that finds an existing image returns it
 * untouched, whatever rectangle it asked for.
 */
#include "engine/graphics/imagemanager.h"

#include "engine/debug/log.h"
#include "engine/graphics/bitmapmanager.h"
#include "engine/render/texturemanager.h"

using Engine::Graphics::Image;
using Engine::Graphics::ImageManager;
using Engine::Render::TextureManager;
using Engine::Render::TexturePtr;

// Explicit instantiations of the handle traits for Image with this manager, so their definitions
// are emitted in this translation unit.
template struct Engine::Core::ManagedHandleTraits<Image, ImageManager>;
template struct Engine::Core::NamedHandleTraits<Image, ImageManager>;

namespace Engine::Graphics {

namespace {

// Tail of the line for a name asked for again: a smaller rectangle than the
// found image's texture means the name is a piece of an atlas.
const char* atlasTail(const Image& found, int width, int height)
{
    // The found image's texture may be null; then smaller stays false and the line says it is not
    // a piece of an atlas. Example: a found 32x32 image on a 256x256 texture, asked for again as
    // 32x32, gives the atlas tail.
    const Engine::Render::Texture* texture = found.getTexture().get();
    const bool smaller = texture && (width < texture->getWidth() || height < texture->getHeight());
    return smaller ? "i jest czescia atlasu" : ", ale nie jest czescia atlasu";
}

const char* textureNameOf(const Image& image)
{
    // An image without a texture still yields a valid C string, so the log lines never get a null
    // argument for %s.
    return image.getTexture() ? image.getTexture()->getName().c_str() : "";
}

} // namespace

Image* ImageManager::newImage()
{
    // allocate runs the factory and reports failure as null; both outcomes are logged here so the
    // get overloads only need to check the pointer.
    Image* image = allocate([] { return new Image(); });
    if (!image) {
        Log::error(LOG_HERE, "ImageManager.get: Nie udalo sie zajac miejsca na rysunek");
        return nullptr;
    }
    Log::debug(LOG_HERE, "ImageManager.get: Zaalokowano pamiec");
    return image;
}

ImagePtr ImageManager::get(const std::string& name)
{
    // A name already registered wins before any loading, so a file's texture is loaded once and
    // shared by every later request for that name.
    if (Image* found = find(name))
        return ImagePtr(found);
    Log::info(LOG_HERE, "ImageManager.get: Wczytywanie \"%s\"", name.c_str());
    Image* image = newImage();
    if (!image)
        return nullptr;

    TexturePtr texture = TextureManager::getInstance().get(name);
    if (!texture) {
        Log::error(LOG_HERE, "ImageManager.get: Nie udalo sie wczytac tekstury \"%s\"", name.c_str());
        // The image was allocated but never added, so it goes back through discard rather than
        // staying in the manager without a texture.
        discard(image);
        return nullptr;
    }
    // The image spans the whole texture; x and y keep the values a new Image starts with.
    image->width = texture->getWidth();
    image->height = texture->getHeight();
    image->texture = std::move(texture);

    Log::ok(LOG_HERE, "ImageManager.get: Wczytano \"%s\"", name.c_str());
    // Registered only after the texture loaded, so a failed load leaves no entry under the name
    // and a later request tries again.
    add(image, name);
    return ImagePtr(image);
}

ImagePtr ImageManager::get(
    const TexturePtr& texture, int x, int y, int width, int height, const std::string& name)
{
    // A rectangle needs a texture to lie in (and to name in the lines).
    if (!texture) {
        Log::error(LOG_HERE, "ImageManager.get: Nie udalo sie wczytac tekstury \"%s\"", name.c_str());
        return nullptr;
    }
    // The pointer stays valid for this call because texture keeps the texture, and its name,
    // alive.
    const char* textureName = texture->getName().c_str();
    if (!name.empty()) {
        // Only a non-empty name is looked up. The found image is returned as it is, even when x,
        // y, width or height differ from its own; atlasTail only colours the debug line.
        if (Image* found = find(name)) {
            Log::debug(LOG_HERE, "ImageManager.get: Rysunek \"%s\" z tekstury \"%s\" juz zostal wczytany %s",
                name.c_str(), textureName, atlasTail(*found, width, height));
            return ImagePtr(found);
        }
        Log::info(LOG_HERE, "ImageManager.get: Wczytywanie rysunku \"%s\" z tekstury \"%s\"", name.c_str(),
            textureName);
    } else {
        Log::info(LOG_HERE, "ImageManager.get: Wczytywanie rysunku z tekstury \"%s\"", textureName);
    }
    Image* image = newImage();
    if (!image)
        return nullptr;
    image->x = x;
    image->y = y;
    image->width = width;
    image->height = height;
    // The rectangle is taken as given, with no check against the texture's size; the texture is
    // shared, not copied, so many images can point into one atlas.
    image->texture = texture;

    if (!name.empty()) {
        Log::ok(LOG_HERE, "ImageManager.get: Wczytano rysunek \"%s\" z tekstury \"%s\"", name.c_str(),
            textureName);
        add(image, name);
    } else {
        Log::ok(LOG_HERE, "ImageManager.get: Wczytano rysunek z tekstury \"%s\"", textureName);
        // An unnamed image is registered without a key, so no later request can find it and every
        // such call makes a new image.
        add(image);
    }
    return ImagePtr(image);
}

ImagePtr ImageManager::get(
    const BitmapPtr& bitmap, int x, int y, int width, int height, const std::string& name)
{
    if (!bitmap) {
        Log::error(LOG_HERE, "ImageManager.get: Nie udalo sie wczytac tekstury \"%s\"", name.c_str());
        return nullptr;
    }
    if (!name.empty()) {
        if (Image* found = find(name)) {
            Log::debug(LOG_HERE, "ImageManager.get: Rysunek \"%s\" z bitmapy \"%s\" juz zostal wczytany %s",
                name.c_str(), bitmap->getName().c_str(), atlasTail(*found, width, height));
            return ImagePtr(found);
        }
    }
    Log::info(LOG_HERE, "ImageManager.get: Wczytywanie rysunku \"%s\" z bitmapy \"%s\"", name.c_str(),
        bitmap->getName().c_str());
    Image* image = newImage();
    if (!image)
        return nullptr;

    // Each call makes a new texture from the bitmap, so two rectangles asked of one bitmap without
    // a name do not share a texture.
    TexturePtr texture = TextureManager::getInstance().get(*bitmap);
    if (!texture) {
        Log::error(LOG_HERE, "ImageManager.get: Nie udalo sie wczytac tekstury \"%s\"", name.c_str());
        discard(image);
        return nullptr;
    }
    image->x = x;
    image->y = y;
    image->width = width;
    image->height = height;
    image->texture = std::move(texture);

    // Read after the move, from the image's own texture.
    const char* textureName = image->texture->getName().c_str();
    if (!name.empty()) {
        Log::ok(LOG_HERE, "ImageManager.get: Wczytano rysunek \"%s\" z bitmapy \"%s\"", name.c_str(),
            textureName);
        add(image, name);
    } else {
        Log::ok(LOG_HERE, "ImageManager.get: Wczytano rysunek z bitmapy \"%s\"", textureName);
        add(image);
    }
    return ImagePtr(image);
}

ImagePtr ImageManager::get(const TexturePtr& texture)
{
    if (!texture) {
        Log::error(LOG_HERE, "ImageManager.get: Nie udalo sie wczytac tekstury \"\"");
        return nullptr;
    }
    const char* textureName = texture->getName().c_str();
    Log::info(LOG_HERE, "ImageManager.get: Wczytywanie rysunku z tekstury \"%s\"", textureName);
    Image* image = newImage();
    if (!image)
        return nullptr;
    image->width = texture->getWidth();
    image->height = texture->getHeight();
    image->texture = texture;

    Log::ok(LOG_HERE, "ImageManager.get: Wczytano \"%s\"", textureName);
    // Never looked up by name: each call adds another image, even for a texture that already has
    // one.
    add(image);
    return ImagePtr(image);
}

ImagePtr ImageManager::get(const BitmapPtr& bitmap)
{
    if (!bitmap) {
        Log::error(LOG_HERE, "ImageManager.get: Nie udalo sie wczytac tekstury \"\"");
        return nullptr;
    }
    const char* bitmapName = bitmap->getName().c_str();
    Log::info(LOG_HERE, "ImageManager.get: Wczytywanie rysunku z bitmapy \"%s\"", bitmapName);
    Image* image = newImage();
    if (!image)
        return nullptr;

    TexturePtr texture = TextureManager::getInstance().get(*bitmap);
    if (!texture) {
        Log::error(LOG_HERE, "ImageManager.get: Nie udalo sie wczytac tekstury \"%s\"", bitmapName);
        discard(image);
        return nullptr;
    }
    image->width = texture->getWidth();
    image->height = texture->getHeight();
    image->texture = std::move(texture);

    Log::ok(LOG_HERE, "ImageManager.get: Wczytano \"%s\"", bitmapName);
    add(image);
    return ImagePtr(image);
}

void ImageManager::logRefusal(const Image& image) const
{
    // Used when an image is still referenced, with its texture's name and reference count.
    Log::debug(LOG_HERE, "ImageManager.free: Rysunek z tekstury \"%s\" ma %d referencji, nie jest kasowany",
        textureNameOf(image), image.getRefCount());
}

void ImageManager::logUnlink(const std::string& key) const
{
    Log::debug(LOG_HERE, "ImageManager.free: Kasowanie nazwanego rysunku \"%s\"", key.c_str());
}

void ImageManager::logDeletion(const Image& image) const
{
    Log::debug(LOG_HERE, "ImageManager.free: Kasowanie rysunku z tekstury \"%s\"", textureNameOf(image));
}

} // namespace Engine::Graphics
