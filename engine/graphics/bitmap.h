// Bitmap: a picture in main memory, 32-bit pixels in an SDL surface.
//
// Image files are decoded into bitmaps on their way to the graphics card; the
// atlas packer uses blank bitmaps as a canvas. Bitmaps are made, shared and
// deleted by BitmapManager (engine/graphics/bitmapmanager.h) and held through
// BitmapPtr handles. Every bitmap the manager makes is SDL_PIXELFORMAT_ABGR8888
// (bytes red, green, blue, alpha in memory) with rows of width * 4 bytes; one
// made from a caller's surface keeps that surface's format and pitch.
// Needs SDL2, and SOIL for writing TGA files.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/refcounted.h"

#include <string>

struct SDL_Surface;

namespace Engine::Graphics {

class BitmapManager;

class Bitmap : public Engine::Core::RefCounted {
public:
    ~Bitmap() override;

    // The resource name of the image file, or "<surface W,Hpx>" / "<bitmap W,Hpx>".
    const std::string& getName() const { return name; }
    SDL_Surface* getSurface() const { return surface; }
    int getWidth() const;
    int getHeight() const;

    // Writes the bitmap as a TGA file; true when the file was written.
    bool save(const std::string& path) const;
    // Copies the whole source onto this bitmap with its top left corner at
    // (x, y), clipped to this bitmap; returns SDL_UpperBlit's result (0 on success).
    int blit(const Bitmap& source, int x, int y);

private:
    friend class BitmapManager;
    explicit Bitmap(const std::string& name)
        : name(name)
    {
    }

    std::string name;
    // Owns its pixels, also for a decoded file.
    SDL_Surface* surface = nullptr;
};

using BitmapPtr = Engine::Core::Handle<Bitmap>;

} // namespace Engine::Graphics

// Handles reach the manager through the shared traits, instantiated in its
// source file.
namespace Engine::Core {

template <>
struct HandleTraits<Graphics::Bitmap> : NamedHandleTraits<Graphics::Bitmap, Graphics::BitmapManager> {
};
extern template struct ManagedHandleTraits<Graphics::Bitmap, Graphics::BitmapManager>;
extern template struct NamedHandleTraits<Graphics::Bitmap, Graphics::BitmapManager>;

} // namespace Engine::Core
