#include "engine/graphics/bitmap.h"

#include <SDL2/SDL.h>
#include <SOIL/SOIL.h>

namespace Engine::Graphics {

// The surface and the pixels are released by BitmapManager::free.
Bitmap::~Bitmap() = default;

int Bitmap::getWidth() const { return surface ? surface->w : 0; }

int Bitmap::getHeight() const { return surface ? surface->h : 0; }

bool Bitmap::save(const std::string& path) const
{
    if (!surface || !surface->pixels)
        return false;
    // SOIL takes tightly packed RGBA rows. Every bitmap made by name or size
    // already is; a caller's surface of another layout is converted first.
    if (surface->format->format == SDL_PIXELFORMAT_ABGR8888 && surface->pitch == surface->w * 4)
        return SOIL_save_image(path.c_str(), SOIL_SAVE_TYPE_TGA, surface->w, surface->h, 4,
                   static_cast<const unsigned char*>(surface->pixels))
            != 0;
    SDL_Surface* packed = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!packed)
        return false;
    bool saved = false;
    if (packed->pitch == packed->w * 4)
        saved = SOIL_save_image(path.c_str(), SOIL_SAVE_TYPE_TGA, packed->w, packed->h, 4,
                    static_cast<const unsigned char*>(packed->pixels))
            != 0;
    SDL_FreeSurface(packed);
    return saved;
}

int Bitmap::blit(const Bitmap& source, int x, int y)
{
    SDL_Rect at { x, y, 0, 0 };
    return SDL_UpperBlit(source.surface, nullptr, surface, &at);
}

} // namespace Engine::Graphics
