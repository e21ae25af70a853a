#include "engine/graphics/bitmapmanager.h"

#include "engine/debug/log.h"
#include "engine/io/resource.h"

#include <SDL2/SDL.h>
#include <SOIL/SOIL.h>

#include <climits>

using Engine::Graphics::Bitmap;
using Engine::Graphics::BitmapManager;

template struct Engine::Core::ManagedHandleTraits<Bitmap, BitmapManager>;
template struct Engine::Core::NamedHandleTraits<Bitmap, BitmapManager>;

namespace Engine::Graphics {

namespace {

std::string madeUpName(const char* kind, int width, int height)
{
    return std::string("<") + kind + " " + std::to_string(width) + "," + std::to_string(height) + "px>";
}

} // namespace

BitmapPtr BitmapManager::get(const std::string& name)
{
    if (Bitmap* found = find(name))
        return BitmapPtr(found);
    Log::info(LOG_HERE, "BitmapManager.get: Wczytywanie \"%s\"", name.c_str());
    Bitmap* bitmap = allocate([&] { return new Bitmap(name); });
    if (!bitmap) {
        Log::error(LOG_HERE, "BitmapManager.get: Nie udalo sie zajac miejsca na rysunek");
        return nullptr;
    }
    Log::debug(LOG_HERE, "BitmapManager.get: Zaalokowano pamiec");

    char* data = Resource::read(name);
    if (!data) {
        Log::error(LOG_HERE, "BitmapManager.get: Nie udalo sie wczytac grafiki \"%s\"", name.c_str());
        discard(bitmap);
        return nullptr;
    }
    const uint32_t size = Resource::getSize();
    Log::debug(LOG_HERE, "BitmapManager.get: Wczytano dane obrazka [%.4f kB]", size / 1024.0);

    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = nullptr;
    if (size <= static_cast<uint32_t>(INT_MAX))
        pixels = SOIL_load_image_from_memory(reinterpret_cast<const unsigned char*>(data),
            static_cast<int>(size), &width, &height, &channels, SOIL_LOAD_RGBA);
    delete[] data;
    if (!pixels) {
        Log::error(LOG_HERE, "BitmapManager.get: Nie udalo sie zdekompresowac grafiki \"%s\"\n\terr: %s",
            name.c_str(), SOIL_last_result());
        discard(bitmap);
        return nullptr;
    }
    Log::debug(LOG_HERE, "BitmapManager.get: Odkodowano piksele [%.4f kB]",
        static_cast<double>(width) * height * 4 / 1024.0);

    // The surface wraps the decoder's memory without copying it.
    bitmap->surface
        = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!bitmap->surface) {
        Log::error(LOG_HERE, "BitmapManager.get: Nie udalo sie wygenerowac surface dla \"%s\"", name.c_str());
        SOIL_free_image_data(pixels);
        discard(bitmap);
        return nullptr;
    }
    bitmap->ownsPixels = true;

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
    Bitmap* bitmap = allocate([&] { return new Bitmap(madeUpName("surface", surface->w, surface->h)); });
    if (!bitmap) {
        Log::error(LOG_HERE, "BitmapManager.get: Nie udalo sie zajac miejsca na rysunek");
        return nullptr;
    }
    Log::debug(LOG_HERE, "BitmapManager.get: Zaalokowano pamiec");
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
    if (bitmap.ownsPixels && bitmap.surface->pixels)
        SOIL_free_image_data(static_cast<unsigned char*>(bitmap.surface->pixels));
    SDL_FreeSurface(bitmap.surface);
    bitmap.surface = nullptr;
}

void BitmapManager::logDeletion(const Bitmap& bitmap) const
{
    Log::debug(LOG_HERE, "BitmapManager.free: Kasowanie bitmapy \"%s\"", bitmap.name.c_str());
}

} // namespace Engine::Graphics
