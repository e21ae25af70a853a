/*
 * Makes, updates and deletes Texture records for the ResourceManager base. Three get variants
 * allocate a record, fill in its size and, outside Headless, generate or adopt a GL name, upload
 * pixels through upload and set sampling before adding the record; on failure they discard the new
 * record and delete any name generated here. BindingKeeper puts back the active unit's
 * GL_TEXTURE_BINDING_2D, and upload puts back GL_UNPACK_ALIGNMENT. OpenGL::dropErrors comes before
 * the GL steps, so glGetError reports only those steps. release and the log methods are the
 * freeing hooks, logging under TextureManager.free.
 */
#include "engine/render/texturemanager.h"

#include "engine/debug/log.h"
#include "engine/graphics/bitmap.h"
#include "engine/graphics/bitmapmanager.h"
#include "engine/render/headless.h"
#include "engine/render/opengl.h"
#include "engine/render/render.h"

#include <SDL2/SDL.h>

using Engine::Render::Texture;
using Engine::Render::TextureManager;

// Explicit instantiations matching the extern template declarations in texture.h, so the handle
// traits are compiled here once.
template struct Engine::Core::ManagedHandleTraits<Texture, TextureManager>;
template struct Engine::Core::NamedHandleTraits<Texture, TextureManager>;

namespace Engine::Render {

namespace {

// Remembers the texture bound to GL_TEXTURE_2D on the active unit and binds
// it again on restore() or at the end of the scope.
class BindingKeeper {
public:
    // The binding is read at construction, so the keeper must be made before the new texture is
    // bound.
    BindingKeeper() { glGetIntegerv(GL_TEXTURE_BINDING_2D, &saved); }
    ~BindingKeeper() { restore(); }
    BindingKeeper(const BindingKeeper&) = delete;
    BindingKeeper& operator=(const BindingKeeper&) = delete;
    // It rebinds only once; later calls and the destructor do nothing, so paths that restore early
    // are not rebound a second time.
    void restore()
    {
        if (restored)
            return;
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(saved));
        restored = true;
    }

private:
    GLint saved = 0;
    bool restored = false;
};

// The bitmap's pixels as tightly packed RGBA rows, the layout of every
// upload. Bitmaps made by name or size already are; a caller's surface of
// another format or pitch is converted into a temporary copy.
class PackedPixels {
public:
    explicit PackedPixels(const Engine::Graphics::Bitmap& bitmap)
    {
        SDL_Surface* surface = bitmap.getSurface();
        if (!surface)
            return;
        // The pixels are used in place only when the surface is already ABGR8888, its rows have no
        // padding and it needs no lock to be read.
        if (surface->format->format == SDL_PIXELFORMAT_ABGR8888 && surface->pitch == surface->w * 4
            && !SDL_MUSTLOCK(surface)) {
            data = surface->pixels;
            return;
        }
        // Any other surface is converted. A failed conversion or a padded result leaves data null,
        // which upload reports as out of memory.
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
        if (converted && converted->pitch == converted->w * 4)
            data = converted->pixels;
    }
    ~PackedPixels()
    {
        // Only the converted copy is freed; the bitmap's own surface stays with the bitmap.
        if (converted)
            SDL_FreeSurface(converted);
    }
    PackedPixels(const PackedPixels&) = delete;
    PackedPixels& operator=(const PackedPixels&) = delete;
    const void* get() const { return data; }
    bool ok() const { return data != nullptr; }

private:
    SDL_Surface* converted = nullptr;
    const void* data = nullptr;
};

// Applies to the texture bound to GL_TEXTURE_2D. Magnification is always nearest and both axes
// repeat; only minification varies (GL_LINEAR for file textures, GL_NEAREST otherwise).
void setSampling(GLint minification)
{
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minification);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// Uploads level 0 of the bound texture from the bitmap's pixels and returns
// the GL error of the upload (out of memory when no packed copy could be made).
GLenum upload(int width, int height, const Engine::Graphics::Bitmap& bitmap)
{
    PackedPixels pixels(bitmap);
    // A zero width or height goes on with a null pointer, which glTexImage2D accepts; only a
    // nonempty image needs pixels.
    if (!pixels.ok() && width > 0 && height > 0)
        return GL_OUT_OF_MEMORY;
    // Rows of width * 4 bytes are tightly packed at an alignment of 4.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.get());
    // The error is read before the alignment is put back, so it belongs to the upload; callers
    // drop older errors before their GL steps.
    const GLenum error = glGetError();
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return error;
}

void deleteName(GLuint id)
{
    // Name 0 is skipped, so failure paths can call this whether or not glGenTextures produced a
    // name.
    if (id != 0)
        glDeleteTextures(1, &id);
}

} // namespace

TexturePtr TextureManager::get(const std::string& path)
{
    // A texture already listed under that path is shared, and nothing is read again.
    if (Texture* found = find(path))
        return TexturePtr(found);
    Log::info(LOG_HERE, "TextureManager.get: Wczytywanie \"%s\"", path.c_str());
    // The record exists before the bitmap is read, so every failure below must discard it.
    Texture* texture = allocate([&] { return new Texture(path); });
    if (!texture) {
        Log::error(LOG_HERE, "TextureManager.get: Nie udalo sie zajac miejsca na rysunek");
        return nullptr;
    }
    Log::debug(LOG_HERE, "TextureManager.get: Zaalokowano pamiec");

    // Held only while the pixels go up; deleted on return unless someone else holds it.
    Engine::Graphics::BitmapPtr bitmap(path);
    if (!bitmap) {
        Log::error(LOG_HERE, "TextureManager.get: Nie udalo sie wczytac grafiki \"%s\"", path.c_str());
        discard(texture);
        return nullptr;
    }
    // Headless leaves id at 0, which release later skips.
    if (Headless::isOn()) {
        // The picture's size without a GL texture.
        texture->width = bitmap->getWidth();
        texture->height = bitmap->getHeight();
        add(texture, path);
        return TexturePtr(texture);
    }

    OpenGL::dropErrors();
    glGenTextures(1, &texture->id);
    GLenum error = glGetError();
    // Either a zero name or an error counts as failure; deleteName below skips a zero name.
    if (texture->id == 0 || error != GL_NO_ERROR) {
        Log::error(LOG_HERE, "TextureManager.get: Nie udalo sie dostac tekstury dla \"%s\"", path.c_str());
        Log::error(LOG_HERE, "TextureManager.get: Blad: %s", OpenGL::errorText(error));
        deleteName(texture->id);
        discard(texture);
        return nullptr;
    }
    texture->width = bitmap->getWidth();
    texture->height = bitmap->getHeight();
    Log::debug(LOG_HERE, "TextureManager.get: Tekstura wygenerowana [GLid: %u]", texture->id);

    // The keeper records the unit's binding before the new name is bound, and puts it back on
    // every return below.
    BindingKeeper binding;
    glBindTexture(GL_TEXTURE_2D, texture->id);
    error = upload(texture->width, texture->height, *bitmap);
    if (error != GL_NO_ERROR) {
        // The unit goes back to its old texture before this name is deleted.
        binding.restore();
        Log::error(
            LOG_HERE, "TextureManager.get: Nie udalo sie wygenerowac tekstury dla \"%s\"", path.c_str());
        Log::error(LOG_HERE, "TextureManager.get: Blad: %s", OpenGL::errorText(error));
        deleteName(texture->id);
        discard(texture);
        return nullptr;
    }
    // Only textures loaded from files minify with GL_LINEAR.
    setSampling(GL_LINEAR);
    error = glGetError();
    // A sampling failure only warns; the texture is kept with its pixels.
    if (error != GL_NO_ERROR) {
        Log::warning(LOG_HERE,
            "TextureManager.get: Nie udalo sie ustawic parametrow \"%s\"\n\terr: %04X (%d)", path.c_str(),
            error, error);
        binding.restore();
    }

    Log::ok(LOG_HERE, "TextureManager.get: Wczytano \"%s\" [GLid: %u]", path.c_str(), texture->id);
    // It is listed under its path, so later get(path) calls find it.
    add(texture, path);
    binding.restore();
    return TexturePtr(texture);
}

TexturePtr TextureManager::get(const Engine::Graphics::Bitmap& bitmap)
{
    Log::info(LOG_HERE, "TextureManager.get: Wczytywanie z surface");
    // The record is named like the bitmap but added without a key, so every call makes a new
    // texture and none is found by name.
    Texture* texture = allocate([&] { return new Texture(bitmap.getName()); });
    if (!texture) {
        Log::error(LOG_HERE, "TextureManager.get(surface): Nie udalo sie zajac miejsca na rysunek");
        return nullptr;
    }
    // The sizes are set before the Headless check, so headless records carry them too.
    texture->width = bitmap.getWidth();
    texture->height = bitmap.getHeight();
    if (Headless::isOn()) {
        add(texture);
        return TexturePtr(texture);
    }

    OpenGL::dropErrors();
    glGenTextures(1, &texture->id);
    GLenum error = glGetError();
    if (texture->id == 0 || error != GL_NO_ERROR) {
        Log::error(LOG_HERE, "TextureManager.get(surface): Nie udalo sie dostac tekstury");
        deleteName(texture->id);
        discard(texture);
        return nullptr;
    }

    BindingKeeper binding;
    glBindTexture(GL_TEXTURE_2D, texture->id);
    // setSampling runs even after a failed upload. The upload's error wins; otherwise the sampling
    // error read below is reported.
    error = upload(texture->width, texture->height, bitmap);
    setSampling(GL_NEAREST);
    const GLenum samplingError = glGetError();
    if (error == GL_NO_ERROR)
        error = samplingError;
    if (error != GL_NO_ERROR) {
        Log::error(LOG_HERE,
            "TextureManager.get(surface): Nie udalo sie wygenerowac tekstury\n\terr: %04X (%d)", error,
            error);
        binding.restore();
        deleteName(texture->id);
        discard(texture);
        return nullptr;
    }

    Log::debug(LOG_HERE, "TextureManager.get(surface): Wczytano [GLid: %u]", texture->id);
    binding.restore();
    add(texture);
    return TexturePtr(texture);
}

TexturePtr TextureManager::get(GLuint id, int width, int height)
{
    Log::info(LOG_HERE, "TextureManager.get: Tworzenie z tekstury");
    Texture* texture = allocate([&] { return new Texture("<unnamed>"); });
    if (!texture) {
        Log::error(LOG_HERE, "TextureManager.get(texture): Nie udalo sie zajac miejsca na rysunek");
        return nullptr;
    }
    texture->id = id;
    texture->width = width;
    texture->height = height;
    // Headless keeps the caller's id in the record, but release skips every texture while Headless
    // is on.
    if (Headless::isOn()) {
        add(texture);
        return TexturePtr(texture);
    }

    // Draws still waiting with this name were asked for with its old sampling.
    Render::getInstance()->flush();
    OpenGL::dropErrors();
    BindingKeeper binding;
    // Only the sampling of the caller's name changes, to GL_NEAREST; its pixels are untouched.
    glBindTexture(GL_TEXTURE_2D, id);
    setSampling(GL_NEAREST);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        Log::error(LOG_HERE,
            "TextureManager.get(texture): Nie udalo sie wygenerowac tekstury\n\terr: %04X (%d)", error,
            error);
        binding.restore();
        // The GL texture stays the caller's.
        discard(texture);
        return nullptr;
    }

    Log::debug(LOG_HERE, "TextureManager.get(texture): Wczytano [GLid: %u]", id);
    binding.restore();
    // From here on, release deletes the caller's GL name when the record is deleted.
    add(texture);
    return TexturePtr(texture);
}

TexturePtr TextureManager::get(Texture& texture, const Engine::Graphics::Bitmap& bitmap)
{
    // The size is checked before the listing, and either refusal changes nothing.
    if (bitmap.getWidth() != texture.width || bitmap.getHeight() != texture.height) {
        Log::error(LOG_HERE, "TextureManager.get: Nie udalo sie zaktualizowac tekstury - rozne wymiary");
        return nullptr;
    }
    // Only a texture in this manager's list is updated.
    if (!contains(&texture)) {
        Log::error(
            LOG_HERE, "TextureManager.get: Nie udalo sie zaktualizowac tekstury - nie znaleziono na liscie");
        return nullptr;
    }
    // Headless keeps no pixels, so the update succeeds without doing anything.
    if (Headless::isOn())
        return TexturePtr(&texture);

    // Draws still waiting with this texture were asked for with its old pixels.
    Render::getInstance()->flush();
    OpenGL::dropErrors();
    BindingKeeper binding;
    glBindTexture(GL_TEXTURE_2D, texture.id);
    GLenum error = upload(texture.width, texture.height, bitmap);
    // Sampling becomes GL_NEAREST whatever it was before, also for a texture loaded from a file
    // with GL_LINEAR.
    setSampling(GL_NEAREST);
    const GLenum samplingError = glGetError();
    if (error == GL_NO_ERROR)
        error = samplingError;
    // The binding is restored on both outcomes before the error is checked; a failure leaves the
    // record listed and discards nothing.
    binding.restore();
    if (error != GL_NO_ERROR) {
        Log::error(LOG_HERE, "TextureManager.get: Nie udalo sie wygenerowac tekstury\n\terr: %04X (%d)",
            error, error);
        return nullptr;
    }
    // The handle is on the same record; no new texture is made.
    return TexturePtr(&texture);
}

void TextureManager::logRefusal(const Texture& texture) const
{
    // Logs the name and reference count of a texture that is kept because references remain.
    Log::debug(LOG_HERE, "TextureManager.free: Rysunek \"%s\" ma %d referencji, nie jest kasowany",
        texture.name.c_str(), texture.getRefCount());
}

void TextureManager::logUnlink(const std::string& key) const
{
    // Logs the key under which a named texture is being unlinked.
    Log::debug(LOG_HERE, "TextureManager.free: Kasowanie nazwanego rysunku \"%s\"", key.c_str());
}

void TextureManager::release(Texture& texture)
{
    // A texture made without GL (Headless) has no name to forget or delete.
    if (texture.id == 0 || Headless::isOn())
        return;
    // The renderer's unit cache must not keep believing in a deleted name.
    Render::getInstance()->forgetTexture(texture.id);
    deleteName(texture.id);
}

void TextureManager::logDeletion(const Texture& texture) const
{
    // Logs the name and GL id of the texture being deleted.
    Log::debug(
        LOG_HERE, "TextureManager.free: Kasowanie \"%s\" [GLid: %u]", texture.name.c_str(), texture.id);
}

} // namespace Engine::Render
