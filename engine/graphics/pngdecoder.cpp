#include "engine/graphics/pngdecoder.h"

#include <SDL2/SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstring>

namespace Engine::Graphics {

namespace {

// The file's bytes as libpng reads them, and where its messages go. libpng
// leaves a failing call with longjmp, so nothing here has a destructor to
// skip but the caller's error text.
struct Source {
    const unsigned char* data;
    size_t size;
    size_t at;
    std::string* error;
};

void readBytes(png_structp png, png_bytep out, png_size_t length)
{
    Source* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->at)
        png_error(png, "Read past the end of the file");
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

void onError(png_structp png, png_const_charp message)
{
    Source* source = static_cast<Source*>(png_get_error_ptr(png));
    *source->error = message;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) { }

// Asks libpng for 8-bit RGBA rows; returns the number of interlace passes.
int requestRgba(png_structp png, png_infop info)
{
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return passes;
}

} // namespace

SDL_Surface* PngDecoder::decode(const unsigned char* data, size_t size, std::string& error)
{
    Source source { data, size, 0, &error };
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        error = "Out of memory";
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    // Written after setjmp and read after the jump back, hence volatile.
    SDL_Surface* volatile surface = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    png_set_read_fn(png, &source, readBytes);
    png_read_info(png, info);
    const int passes = requestRgba(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
        png_error(png, "Unexpected row size");
    surface = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(width), static_cast<int>(height), 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface)
        png_error(png, "Out of memory");
    auto* pixels = static_cast<png_bytep>(surface->pixels);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, pixels + static_cast<size_t>(y) * surface->pitch, nullptr);
    SDL_Surface* done = surface;
    png_destroy_read_struct(&png, &info, nullptr);
    return done;
}

} // namespace Engine::Graphics
