// BitmapManager: makes, shares and deletes bitmaps (engine/graphics/bitmap.h).
//
// Bitmaps are made by the resource name of an image file (read through
// Resource::readAll, decoded by ImageDecoder and turned into RGBA, shared by
// name), around a caller's surface, or blank of a given size (never shared).
// A file that is not a picture, is damaged or declares an absurd size is a
// log line and a null handle. The last BitmapPtr that
// lets go deletes the bitmap, so a file nobody holds is decoded again at the
// next request. Lifetime rules: engine/core/resourcemanager.h.
#pragma once

#include "engine/core/resourcemanager.h"
#include "engine/graphics/bitmap.h"

#include <string>

struct SDL_Surface;

namespace Engine::Graphics {

class BitmapManager : public Engine::Core::ResourceManager<BitmapManager, Bitmap> {
public:
    // The bitmap of the image resource of that name; null on failure.
    BitmapPtr get(const std::string& name);
    // A new bitmap that takes over the surface (freed with the bitmap).
    BitmapPtr get(SDL_Surface* surface);
    // A new blank (transparent black) bitmap.
    BitmapPtr get(int width, int height);

    // The largest width and height of a picture read by name (the GL texture
    // limit: the renderer sets it once it has a context); 0, the start
    // value, for none but the decoder's memory limit.
    void setMaxSide(int side) { maxSide = side; }
    int getMaxSide() const { return maxSide; }

private:
    friend class Engine::Core::ResourceManager<BitmapManager, Bitmap>;
    BitmapManager() = default;
    ~BitmapManager() = default;

    void logRefusal(const Bitmap& bitmap) const;
    void logUnlink(const std::string&) const { }
    void release(Bitmap& bitmap);
    void logDeletion(const Bitmap& bitmap) const;

    int maxSide = 0;
};

} // namespace Engine::Graphics
