// PngDecoder: decodes a PNG file held in memory with libpng, straight into a
// new surface of 8-bit RGBA pixels (SDL_PIXELFORMAT_ABGR8888, rows of
// width * 4 bytes), whatever the file's colour type, bit depth or
// interlacing: palettes and grey are expanded, 16-bit channels scaled to 8,
// transparency entries become alpha and a missing alpha is 255.
//
// Reading past the end of the data is an error, as is every error libpng
// finds; its message is handed back and nothing goes to standard error
// (libpng's warnings are dropped). The caller has checked the declared size
// (ImageDecoder) and owns the surface. Needs SDL2 and libpng.
#pragma once

#include <cstddef>
#include <string>

struct SDL_Surface;

namespace Engine::Graphics {

class PngDecoder {
public:
    // The picture; null with `error` set when the file cannot be decoded.
    static SDL_Surface* decode(const unsigned char* data, size_t size, std::string& error);
};

} // namespace Engine::Graphics
