/*
 * Makes bitmaps in three ways: by resource name, by taking over a caller's surface, or blank of a
 * given size. Each way follows the same order. A Bitmap is allocated through the ResourceManager
 * base, its surface is filled, and then it is either handed to add or, on any failure, to discard.
 * Only bitmaps made by name are added under that name, so a later get with the same name finds the
 * existing bitmap. The base calls release and the log hooks when the last handle lets go.
 */
#include "engine/graphics/bitmapmanager.h"

#include "engine/debug/log.h"
#include "engine/graphics/imagedecoder.h"
#include "engine/io/resource.h"

#include <SDL2/SDL.h>

using Engine::Graphics::Bitmap;
using Engine::Graphics::BitmapManager;

// Explicit instantiations matching the extern declarations in bitmap.h, so the handle traits are
// compiled only here.
template struct Engine::Core::ManagedHandleTraits<Bitmap, BitmapManager>;
template struct Engine::Core::NamedHandleTraits<Bitmap, BitmapManager>;

namespace Engine::Graphics {

namespace {

// Example: kind "bitmap", 64 and 32 give "<bitmap 64,32px>".
std::string madeUpName(const char* kind, int width, int height)
{
    return std::string("<") + kind + " " + std::to_string(width) + "," + std::to_string(height) + "px>";
}

// The decoder's surface as packed ABGR8888 rows (bytes red, green, blue,
// alpha), converted unless it already is one (an RGBA PNG is); the decoder's
// surface is freed when replaced. Null when no surface could be made.
SDL_Surface* asRgba(SDL_Surface* decoded)
{
    // A surface already in packed ABGR8888 is returned as it is, with its blend mode unchanged.
    if (decoded->format->format == SDL_PIXELFORMAT_ABGR8888 && decoded->pitch == decoded->w * 4)
        return decoded;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ABGR8888, 0);
    // The decoded surface is freed whether or not the conversion worked, so the caller never owns
    // it after this call.
    SDL_FreeSurface(decoded);
    // Blits from it blend, as from every surface with an alpha channel.
    if (rgba)
        SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_BLEND);
    return rgba;
}

} // namespace

BitmapPtr BitmapManager::get(const std::string& name)
{
    // A bitmap of this name that is still held is shared instead of decoded again.
    if (Bitmap* found = find(name))
        return BitmapPtr(found);
    Log::info(LOG_HERE, "BitmapManager.get: Wczytywanie \"%s\"", name.c_str());
    Bitmap* bitmap = allocate([&] { return new Bitmap(name); });
    if (!bitmap) {
        Log::error(LOG_HERE, "BitmapManager.get: Nie udalo sie zajac miejsca na rysunek");
        return nullptr;
    }
    Log::debug(LOG_HERE, "BitmapManager.get: Zaalokowano pamiec");

    std::string bytes;
    if (!Resource::readAll(name, bytes)) {
        Log::error(LOG_HERE, "BitmapManager.get: Nie udalo sie wczytac grafiki \"%s\"", name.c_str());
        // Every failure after allocation hands the bitmap back through discard, so no half-made
        // bitmap is registered.
        discard(bitmap);
        return nullptr;
    }
    Log::debug(LOG_HERE, "BitmapManager.get: Wczytano dane obrazka [%.4f kB]", bytes.size() / 1024.0);

    // maxSide 0 leaves only the decoder's own pixel-memory limit.
    ImageDecoder decoder(maxSide);
    SDL_Surface* decoded = decoder.decode(bytes);
    // Swapping with an empty string frees the buffer, which clear would keep, before the pixels
    // are converted.
    std::string().swap(bytes); // the file's bytes are of no use from here on
    if (!decoded) {
        Log::error(LOG_HERE, "BitmapManager.get: Nie udalo sie zdekompresowac grafiki \"%s\"\n\terr: %s",
            name.c_str(), decoder.getError().c_str());
        discard(bitmap);
        return nullptr;
    }
    Log::debug(LOG_HERE, "BitmapManager.get: Odkodowano piksele [%.4f kB]",
        static_cast<double>(decoded->w) * decoded->h * 4 / 1024.0);

    // asRgba has already freed the decoded surface, even when it returns null.
    bitmap->surface = asRgba(decoded);
    if (!bitmap->surface) {
        Log::error(LOG_HERE, "BitmapManager.get: Nie udalo sie wygenerowac surface dla \"%s\"", name.c_str());
        discard(bitmap);
        return nullptr;
    }

    Log::ok(LOG_HERE, "BitmapManager.get: Wczytano \"%s\"", name.c_str());
    add(bitmap, name);
    return BitmapPtr(bitmap);
}

BitmapPtr BitmapManager::get(SDL_Surface* surface)
{
    Log::info(LOG_HERE, "BitmapManager.get: Benerowanie bitmapy na podstawie surface");
    if (!surface) {
        Log::error(LOG_HERE, "BitmapManager.get: Nie podano surface");
        return nullptr;
    }
    // A null surface is refused before anything is allocated.
    Bitmap* bitmap = allocate([&] { return new Bitmap(madeUpName("surface", surface->w, surface->h)); });
    if (!bitmap) {
        Log::error(LOG_HERE, "BitmapManager.get: Nie udalo sie zajac miejsca na rysunek");
        return nullptr;
    }
    Log::debug(LOG_HERE, "BitmapManager.get: Zaalokowano pamiec");
    // The bitmap now owns the surface, and release frees it with the bitmap.
    bitmap->surface = surface;
    Log::ok(LOG_HERE, "BitmapManager.get: Wygenerowano bitmape z surface");
    add(bitmap);
    return BitmapPtr(bitmap);
}

BitmapPtr BitmapManager::get(int width, int height)
{
    Log::info(LOG_HERE, "BitmapManager.get: Generowanie bitmapy %d, %dpx", width, height);
    Bitmap* bitmap = allocate([&] { return new Bitmap(madeUpName("bitmap", width, height)); });
    if (!bitmap) {
        Log::error(LOG_HERE, "BitmapManager.get: Nie udalo sie zajac miejsca na rysunek");
        return nullptr;
    }
    Log::debug(LOG_HERE, "BitmapManager.get: Zaalokowano pamiec");
    bitmap->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!bitmap->surface) {
        Log::error(LOG_HERE, "BitmapManager.get: Nie udalo sie wygenerowac surface dla pustej bitmapy");
        discard(bitmap);
        return nullptr;
    }
    Log::ok(LOG_HERE, "BitmapManager.get: Wygenerowano pusta bitmape");
    add(bitmap);
    return BitmapPtr(bitmap);
}

void BitmapManager::logRefusal(const Bitmap& bitmap) const
{
    Log::debug(LOG_HERE, "BitmapManager.free: Rysunek \"%s\" ma %d referencji, nie jest kasowany",
        bitmap.name.c_str(), bitmap.getRefCount());
}

void BitmapManager::release(Bitmap& bitmap)
{
    if (!bitmap.surface)
        return;
    SDL_FreeSurface(bitmap.surface);
    // Setting the pointer to null makes a second release do nothing, as it does for a bitmap
    // discarded before it got a surface.
    bitmap.surface = nullptr;
}

void BitmapManager::logDeletion(const Bitmap& bitmap) const
{
    Log::debug(LOG_HERE, "BitmapManager.free: Kasowanie bitmapy \"%s\"", bitmap.name.c_str());
}

} // namespace Engine::Graphics
