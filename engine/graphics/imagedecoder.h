// ImageDecoder: turns the bytes of a PNG, JPEG, BMP or TGA file into an SDL
// surface, through SDL2_image (which decodes PNG with libpng and JPEG with
// libjpeg).
//
// Image files are outside input. The format is told by the file's own
// header, never by its name, and the size the header declares is checked
// before anything is decoded: a picture wider or taller than the side limit
// (the GL texture limit, when the caller knows it) or of more than
// MAX_PIXEL_BYTES of RGBA pixels is refused, so no file makes the decoder
// allocate more than that; so is a BMP or TGA file too short to hold the
// pixels its header declares, and a BMP whose compression the decoder does
// not read (only plain rows, 0, 3 and 6, and the run-length codings RLE8 at
// 8 and RLE4 at 4 bits per pixel are read; JPEG or PNG inside a BMP, and
// every other code, are refused). A run-length BMP must be long enough for
// runs that cover every pixel (two bytes per 255 pixels): the skips of the
// coding could declare any size in a few bytes, and a picture left mostly to
// them is refused as cut short. A refusal or a decoding failure leaves a
// short message (the decoder's own, or ours) for the caller's log line.
//
// The surface comes in the decoder's format (RGB, RGBA, indexed...); the
// caller owns it and frees it with SDL_FreeSurface. Used by BitmapManager.
// Needs SDL2 and SDL2_image; no GL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct SDL_Surface;

namespace Engine::Graphics {

class ImageDecoder {
public:
    enum Format { UNKNOWN, PNG, JPEG, BMP, TGA };

    // What a file's header declares; width and height are 0 when the header
    // is cut short or holds no size. minimumSize is the least number of
    // bytes a file of that header and size can have, where the format
    // tells (its pixel rows, or its shortest run-length packets), else 0.
    // depth and compression are a BMP's bits per pixel and compression code
    // (0 for the other formats); supported is false when the decoder does
    // not read that compression at that depth.
    struct Header {
        Format format = UNKNOWN;
        int64_t width = 0;
        int64_t height = 0;
        uint64_t minimumSize = 0;
        uint32_t depth = 0;
        uint32_t compression = 0;
        bool supported = true;
    };

    // The most pixel memory one picture may take, counted as 8-bit RGBA.
    static constexpr uint64_t MAX_PIXEL_BYTES = uint64_t(256) << 20;

    // maxSide: the largest width and height accepted; 0 for no limit but
    // the memory one.
    explicit ImageDecoder(int maxSide = 0)
        : maxSide(maxSide)
    {
    }

    static Header readHeader(const unsigned char* data, size_t size);
    static const char* formatName(Format format);

    // The picture in the bytes; null when it is refused or cannot be
    // decoded (getError tells why).
    SDL_Surface* decode(const std::string& bytes);
    const std::string& getError() const { return error; }

private:
    // True when the declared size is within the limits and a file of `size`
    // bytes can hold it; otherwise sets error.
    bool accepts(const Header& header, size_t size);

    int maxSide;
    std::string error;
};

} // namespace Engine::Graphics
