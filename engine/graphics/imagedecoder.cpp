#include "engine/graphics/imagedecoder.h"

#include "engine/graphics/pngdecoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <climits>
#include <cstdio>
#include <cstring>

namespace Engine::Graphics {

namespace {

uint32_t be16(const unsigned char* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t be32(const unsigned char* p) { return (be16(p) << 16) | be16(p + 2); }
uint32_t le16(const unsigned char* p) { return (uint32_t(p[1]) << 8) | p[0]; }
uint32_t le32(const unsigned char* p) { return (le16(p + 2) << 16) | le16(p); }

using Header = ImageDecoder::Header;

// Signature, then the IHDR chunk: length, "IHDR", width, height (big-endian).
bool readPng(const unsigned char* p, size_t n, Header& header)
{
    static const unsigned char signature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    if (n < 8 || std::memcmp(p, signature, 8) != 0)
        return false;
    header.format = ImageDecoder::PNG;
    if (n >= 24 && std::memcmp(p + 12, "IHDR", 4) == 0) {
        header.width = be32(p + 16);
        header.height = be32(p + 20);
    }
    return true;
}

// A start-of-frame marker (baseline, progressive, lossless...), which holds
// the size; C4 (Huffman tables), C8 and CC (arithmetic coding) share the range.
bool isFrameMarker(unsigned char marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// SOI, then marker segments up to the first frame header, walked as libjpeg
// walks them: bytes before a marker are skipped, runs of 0xFF are fill.
bool readJpeg(const unsigned char* p, size_t n, Header& header)
{
    if (n < 3 || p[0] != 0xFF || p[1] != 0xD8 || p[2] != 0xFF)
        return false;
    header.format = ImageDecoder::JPEG;
    size_t at = 2;
    while (at + 1 < n) {
        if (p[at] != 0xFF || p[at + 1] == 0xFF) {
            ++at;
            continue;
        }
        const unsigned char marker = p[at + 1];
        at += 2;
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a segment
        if (marker == 0xD9 || marker == 0xDA || at + 2 > n)
            return true; // image end or scan data before any frame header
        const size_t length = be16(p + at);
        if (isFrameMarker(marker)) {
            // length, precision, height, width
            if (length >= 7 && at + 7 <= n) {
                header.height = be16(p + at + 3);
                header.width = be16(p + at + 5);
            }
            return true;
        }
        if (length < 2)
            return true;
        at += length;
    }
    return true;
}

// a * b, or the largest value when the product does not fit.
uint64_t saturatingProduct(uint64_t a, uint64_t b)
{
    return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b;
}

uint64_t saturatingSum(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

// The BMP compression codes the decoder reads: plain rows, plain rows with
// colour masks, and runs of 8-bit or 4-bit palette indices. 4 and 5 (a JPEG
// or PNG file inside) and the printer codes are not read.
enum BmpCompression : uint32_t {
    BMP_RGB = 0,
    BMP_RLE8 = 1,
    BMP_RLE4 = 2,
    BMP_BITFIELDS = 3,
    BMP_ALPHA_BITFIELDS = 6,
};

// "BM", the offset of the pixels at 10, then the size of the info header at
// 14: 12 for the old OS/2 header (16-bit sizes, depth at 24), 40 or more for
// the Windows ones (32-bit sizes, a negative height for rows running top to
// bottom, depth at 28, compression at 30). Uncompressed rows are padded to
// 4 bytes and must all be in the file. A run of the run-length codings is
// two bytes (a count up to 255 and the index); their skips (end of line,
// move, end of picture) would let a few bytes declare any size, so the file
// must hold at least the runs that cover every pixel.
bool readBmp(const unsigned char* p, size_t n, Header& header)
{
    if (n < 2 || p[0] != 'B' || p[1] != 'M')
        return false;
    header.format = ImageDecoder::BMP;
    if (n < 18)
        return true;
    const uint32_t infoSize = le32(p + 14);
    if (infoSize == 12 && n >= 26) {
        header.width = le16(p + 18);
        header.height = le16(p + 20);
        header.depth = le16(p + 24);
    } else if (infoSize >= 40 && n >= 34) {
        header.width = static_cast<int32_t>(le32(p + 18));
        const int64_t height = static_cast<int32_t>(le32(p + 22));
        header.height = height < 0 ? -height : height;
        header.depth = le16(p + 28);
        header.compression = le32(p + 30);
    }
    const uint32_t compression = header.compression;
    const bool plainRows
        = compression == BMP_RGB || compression == BMP_BITFIELDS || compression == BMP_ALPHA_BITFIELDS;
    const bool runs
        = (compression == BMP_RLE8 && header.depth == 8) || (compression == BMP_RLE4 && header.depth == 4);
    header.supported = plainRows || runs;
    if (header.width <= 0 || header.height <= 0 || !header.supported)
        return true;
    const uint64_t offset = le32(p + 10);
    if (plainRows) {
        const uint64_t rowBytes = (saturatingProduct(uint64_t(header.width), header.depth) + 31) / 32 * 4;
        header.minimumSize = saturatingSum(offset, saturatingProduct(rowBytes, uint64_t(header.height)));
    } else {
        // Both factors are below 2^32, so the product fits.
        const uint64_t pixels = uint64_t(header.width) * uint64_t(header.height);
        header.minimumSize = saturatingSum(offset, (pixels + 254) / 255 * 2);
    }
    return true;
}

// TGA has no signature: an 18-byte header whose colour-map kind, image kind
// and pixel depth are all ones the format defines; an indexed image needs a
// colour map. Width and height are 16-bit at 12 and 14. The header is
// followed by an identification field (its length at 0), the colour map
// (entries at 5, bits per entry at 7) and the pixels: all of them for the
// plain kinds 1 to 3, at least one packet (a byte and a pixel) per 128
// pixels for the run-length kinds 9 to 11.
bool readTga(const unsigned char* p, size_t n, Header& header)
{
    if (n < 18)
        return false;
    const unsigned mapKind = p[1];
    const unsigned kind = p[2];
    const unsigned depth = p[16];
    const bool indexed = kind == 1 || kind == 9;
    const bool knownKind = indexed || kind == 2 || kind == 3 || kind == 10 || kind == 11;
    const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
    if (mapKind > 1 || !knownKind || !knownDepth || (indexed && mapKind != 1))
        return false;
    header.format = ImageDecoder::TGA;
    header.width = le16(p + 12);
    header.height = le16(p + 14);
    const uint64_t mapBytes = mapKind == 1 ? uint64_t(le16(p + 5)) * ((p[7] + 7u) / 8) : 0;
    const uint64_t pixelBytes = (depth + 7) / 8;
    const uint64_t pixels = uint64_t(header.width) * uint64_t(header.height);
    const uint64_t data = kind <= 3 ? pixels * pixelBytes : (pixels + 127) / 128 * (1 + pixelBytes);
    header.minimumSize = 18 + p[0] + mapBytes + data;
    return true;
}

// JPEG, BMP and TGA through SDL2_image, reading from memory.
SDL_Surface* decodeWithSdlImage(ImageDecoder::Format format, const std::string& bytes, std::string& error)
{
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "Plik obrazu jest za duzy";
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_ClearError();
    SDL_Surface* surface = nullptr;
    if (format == ImageDecoder::JPEG)
        surface = IMG_LoadJPG_RW(stream);
    else if (format == ImageDecoder::BMP)
        surface = IMG_LoadBMP_RW(stream);
    else if (format == ImageDecoder::TGA)
        surface = IMG_LoadTGA_RW(stream);
    SDL_RWclose(stream);
    if (!surface) {
        const char* message = IMG_GetError();
        error = message && *message ? message : "Blad dekodera";
    }
    return surface;
}

} // namespace

ImageDecoder::Header ImageDecoder::readHeader(const unsigned char* data, size_t size)
{
    Header header;
    if (readPng(data, size, header) || readJpeg(data, size, header) || readBmp(data, size, header)
        || readTga(data, size, header))
        return header;
    return Header();
}

const char* ImageDecoder::formatName(Format format)
{
    switch (format) {
    case PNG:
        return "PNG";
    case JPEG:
        return "JPEG";
    case BMP:
        return "BMP";
    case TGA:
        return "TGA";
    case UNKNOWN:
        break;
    }
    return "?";
}

bool ImageDecoder::accepts(const Header& header, size_t size)
{
    char text[160];
    if (header.format == UNKNOWN) {
        error = "Nieznany format obrazu (znane: PNG, JPEG, BMP, TGA)";
        return false;
    }
    if (header.width <= 0 || header.height <= 0) {
        std::snprintf(
            text, sizeof text, "Uszkodzony naglowek obrazu %s: brak rozmiaru", formatName(header.format));
        error = text;
        return false;
    }
    if (!header.supported) {
        std::snprintf(text, sizeof text, "Obraz %s %lldx%lldpx: nieobslugiwana kompresja %u przy %u bpp",
            formatName(header.format), static_cast<long long>(header.width),
            static_cast<long long>(header.height), header.compression, header.depth);
        error = text;
        return false;
    }
    const bool tooWide = maxSide > 0 && (header.width > maxSide || header.height > maxSide);
    // Both factors are below 2^32, so the product fits.
    const bool tooMuch
        = static_cast<uint64_t>(header.width) * static_cast<uint64_t>(header.height) * 4 > MAX_PIXEL_BYTES;
    if (tooWide || tooMuch) {
        std::snprintf(text, sizeof text, "Obraz %s %lldx%lldpx jest za duzy (najwyzej ",
            formatName(header.format), static_cast<long long>(header.width),
            static_cast<long long>(header.height));
        error = text;
        if (maxSide > 0)
            error += std::to_string(maxSide) + "px na bok, ";
        error += std::to_string(MAX_PIXEL_BYTES >> 20) + " MB pikseli)";
        return false;
    }
    if (size < header.minimumSize) {
        std::snprintf(text, sizeof text, "Obraz %s %lldx%lldpx jest uciety (%llu z co najmniej %llu bajtow)",
            formatName(header.format), static_cast<long long>(header.width),
            static_cast<long long>(header.height), static_cast<unsigned long long>(size),
            static_cast<unsigned long long>(header.minimumSize));
        error = text;
        return false;
    }
    return true;
}

SDL_Surface* ImageDecoder::decode(const std::string& bytes)
{
    error.clear();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const Header header = readHeader(data, bytes.size());
    if (!accepts(header, bytes.size()))
        return nullptr;
    if (header.format == PNG)
        return PngDecoder::decode(data, bytes.size(), error);
    return decodeWithSdlImage(header.format, bytes, error);
}

} // namespace Engine::Graphics
