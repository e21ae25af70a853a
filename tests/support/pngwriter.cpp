/*
 * Builds a minimal PNG in memory. Each row gets filter byte 0, the whole image is deflated with
 * zlib's compress, and the result is wrapped in the signature and the IHDR, IDAT and IEND chunks.
 * put32 writes the big-endian 32-bit values the format uses. chunk frames each piece with its
 * length and a CRC.
 */
#include "support/pngwriter.h"

#include <zlib.h>

namespace PngWriter {

namespace {

void put32(std::string& out, uint32_t value)
{
    // Most significant byte first, so 13 is written as the bytes 00 00 00 0D.
    out += static_cast<char>((value >> 24) & 0xff);
    out += static_cast<char>((value >> 16) & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
    out += static_cast<char>(value & 0xff);
}

void chunk(std::string& out, const char* type, const std::string& data)
{
    put32(out, static_cast<uint32_t>(data.size()));
    // The CRC covers the chunk type and its data, but not the length.
    std::string body = std::string(type, 4) + data;
    out += body;
    put32(out,
        static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

int channelsOf(ColorType type)
{
    switch (type) {
    case GREY:
        return 1;
    case RGB:
        return 3;
    case GREY_ALPHA:
        return 2;
    case RGBA:
        return 4;
    }
    // Reached only for a value outside the four enumerators.
    return 4;
}

} // namespace

std::string encode(int width, int height, ColorType type, const std::vector<uint8_t>& pixels)
{
    const size_t rowBytes = static_cast<size_t>(width) * channelsOf(type);
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';
        for (size_t i = 0; i < rowBytes; ++i) {
            const size_t at = y * rowBytes + i;
            // Bytes past the end of pixels are written as 0, so a short vector gives a padded
            // image. A 2 x 1 RGB image needs 6 bytes.
            raw += static_cast<char>(at < pixels.size() ? pixels[at] : 0);
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
        static_cast<uLong>(raw.size()));
    // compress replaces packedSize with the length it actually produced.
    packed.resize(packedSize);

    std::string header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    // Bit depth 8, then the colour type; compression, filter and interlace are all 0.
    header += static_cast<char>(8);
    header += static_cast<char>(type);
    header += std::string(3, '\0');

    std::string out("\x89PNG\r\n\x1a\n", 8);
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
    return out;
}

} // namespace PngWriter
