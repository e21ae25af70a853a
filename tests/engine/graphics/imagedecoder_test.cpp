// The image decoder: the size each format's header declares, the refusal of
// absurd sizes before any decoding, and damaged copies of real files (cut
// at every length, every byte flipped), which must fail with a message or
// give a picture of the declared size, never crash, hang or overrun.
#include "engine/graphics/imagedecoder.h"

#include "support/pngwriter.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using Engine::Graphics::ImageDecoder;

namespace {

const char* const TEST_IMAGES[] = { "rgba.png", "palette.png", "palette_alpha.png", "grey16.png", "rgba.bmp",
    "rgb.bmp", "palette.bmp", "palette_rle8.bmp", "palette_rle4.bmp", "rgba.tga", "rgba_rle.tga", "grey.tga",
    "palette.tga", "baseline.jpg", "progressive.jpg", "grey.jpg" };

// A file of tests/data/images (made by tools/make_test_images.py); the
// tests run in data/.
std::string testImage(const std::string& name)
{
    std::ifstream in("../tests/data/images/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string be32(uint32_t v) { return { char(v >> 24), char(v >> 16), char(v >> 8), char(v) }; }
std::string le16(uint32_t v) { return { char(v), char(v >> 8) }; }
std::string le32(uint32_t v) { return le16(v) + le16(v >> 16); }

// Signature and the start of an IHDR chunk: all a size check reads.
std::string pngHeader(uint32_t width, uint32_t height)
{
    return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(width) + be32(height);
}

std::string tgaHeader(int kind, int mapKind, int depth, uint32_t width, uint32_t height)
{
    return std::string(1, '\0') + char(mapKind) + char(kind) + std::string(9, '\0') + le16(width)
        + le16(height) + char(depth) + '\0';
}

// File header (pixels at 54) and info header up to its compression code,
// by default 24 bits per pixel without compression; the OS/2 header (12
// bytes) has 16-bit sizes and no compression.
std::string bmpHeader(
    uint32_t infoSize, uint32_t width, uint32_t height, uint32_t depth = 24, uint32_t compression = 0)
{
    std::string out = "BM" + le32(0) + le32(0) + le32(54) + le32(infoSize);
    if (infoSize == 12)
        return out + le16(width) + le16(height) + le16(1) + le16(depth);
    return out + le32(width) + le32(height) + le16(1) + le16(depth) + le32(compression);
}

const std::string JPEG_START("\xFF\xD8", 2);
// A JFIF segment (16 bytes long) before the frame header.
const std::string JFIF = std::string("\xFF\xE0", 2) + '\0' + char(16) + "JFIF" + std::string(10, '\0');

std::string jpegFrame(unsigned char marker, uint32_t width, uint32_t height)
{
    return std::string("\xFF", 1) + char(marker) + '\0' + char(17) + char(8) + char(height >> 8)
        + char(height) + char(width >> 8) + char(width) + char(3);
}

} // namespace

TEST(ImageDecoder, ReadsTheDeclaredSizeFromEachHeader)
{
    struct Case {
        const char* what;
        std::string bytes;
        ImageDecoder::Format format;
        int64_t width;
        int64_t height;
    } cases[] = {
        { "PNG", pngHeader(300, 200), ImageDecoder::PNG, 300, 200 },
        { "PNG cut inside IHDR", pngHeader(300, 200).substr(0, 20), ImageDecoder::PNG, 0, 0 },
        { "JPEG after a JFIF segment", JPEG_START + JFIF + jpegFrame(0xC0, 640, 480), ImageDecoder::JPEG, 640,
            480 },
        { "progressive JPEG after fill bytes and stray bytes",
            JPEG_START + JFIF + "xy\xFF\xFF" + jpegFrame(0xC2, 7, 9), ImageDecoder::JPEG, 7, 9 },
        { "JPEG whose Huffman table looks like a frame marker",
            JPEG_START + std::string("\xFF\xC4\0\x04\0\0", 6) + jpegFrame(0xC1, 5, 6), ImageDecoder::JPEG, 5,
            6 },
        { "JPEG cut off after its start", std::string("\xFF\xD8\xFF\xEE", 4), ImageDecoder::JPEG, 0, 0 },
        { "JPEG with scan data before a frame", JPEG_START + std::string("\xFF\xDA\0\x02", 4),
            ImageDecoder::JPEG, 0, 0 },
        { "Windows BMP, rows top to bottom", bmpHeader(40, 5, uint32_t(-7)), ImageDecoder::BMP, 5, 7 },
        { "OS/2 BMP", bmpHeader(12, 65535, 3), ImageDecoder::BMP, 65535, 3 },
        { "BMP of only its signature", "BM", ImageDecoder::BMP, 0, 0 },
        { "TGA", tgaHeader(2, 0, 32, 300, 200), ImageDecoder::TGA, 300, 200 },
        { "indexed TGA", tgaHeader(9, 1, 8, 1, 2), ImageDecoder::TGA, 1, 2 },
        { "indexed TGA without a colour map", tgaHeader(1, 0, 8, 1, 2), ImageDecoder::UNKNOWN, 0, 0 },
        { "TGA of an unknown depth", tgaHeader(2, 0, 7, 1, 2), ImageDecoder::UNKNOWN, 0, 0 },
        { "text", "not a picture at all", ImageDecoder::UNKNOWN, 0, 0 },
        { "nothing", "", ImageDecoder::UNKNOWN, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImageDecoder::Header header = ImageDecoder::readHeader(
            reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
        EXPECT_EQ(c.format, header.format);
        EXPECT_EQ(c.width, header.width);
        EXPECT_EQ(c.height, header.height);
    }
}

TEST(ImageDecoder, RefusesAbsurdSizesBeforeDecoding)
{
    const std::string tooBig = " jest za duzy (najwyzej 256 MB pikseli)";
    struct Case {
        const char* what;
        std::string bytes;
        int maxSide;
        std::string error;
    } cases[] = {
        { "a TGA header asking for 17 GB", tgaHeader(2, 0, 32, 65535, 65535), 0,
            "Obraz TGA 65535x65535px" + tooBig },
        { "a TGA header asking for 0.6 GB", tgaHeader(10, 0, 24, 12500, 12500), 0,
            "Obraz TGA 12500x12500px" + tooBig },
        { "one row more than 256 MB", pngHeader(8192, 8193), 0, "Obraz PNG 8192x8193px" + tooBig },
        { "wider than the side limit", pngHeader(4097, 1), 4096,
            "Obraz PNG 4097x1px jest za duzy (najwyzej 4096px na bok, 256 MB pikseli)" },
        { "a BMP as high as 32 bits allow", bmpHeader(40, 1, 0x80000000u), 0,
            "Obraz BMP 1x2147483648px" + tooBig },
        { "a JPEG without a frame", std::string("\xFF\xD8\xFF\xEE", 4), 0,
            "Uszkodzony naglowek obrazu JPEG: brak rozmiaru" },
        { "a PNG of width 0", pngHeader(0, 5), 0, "Uszkodzony naglowek obrazu PNG: brak rozmiaru" },
        { "no picture", "GIF89a", 0, "Nieznany format obrazu (znane: PNG, JPEG, BMP, TGA)" },
        { "a TGA without its pixels", tgaHeader(2, 0, 32, 300, 200), 0,
            "Obraz TGA 300x200px jest uciety (18 z co najmniej 240018 bajtow)" },
        { "a run-length TGA shorter than its shortest packets", tgaHeader(10, 0, 24, 256, 1), 0,
            "Obraz TGA 256x1px jest uciety (18 z co najmniej 26 bajtow)" },
        { "a BMP without its padded rows", bmpHeader(40, 2, 2), 0,
            "Obraz BMP 2x2px jest uciety (34 z co najmniej 70 bajtow)" },
        // Codes the decoder does not read, whatever the size, and the
        // run-length codings at a depth they are not defined for.
        { "a BMP holding a JPEG", bmpHeader(40, 10, 2949120, 32, 4) + '\0', 0,
            "Obraz BMP 10x2949120px: nieobslugiwana kompresja 4 przy 32 bpp" },
        { "a BMP holding a PNG", bmpHeader(40, 2, 2, 32, 5), 0,
            "Obraz BMP 2x2px: nieobslugiwana kompresja 5 przy 32 bpp" },
        { "a BMP of an unknown compression", bmpHeader(40, 2, 2, 24, 7), 0,
            "Obraz BMP 2x2px: nieobslugiwana kompresja 7 przy 24 bpp" },
        { "RLE8 at 32 bits per pixel", bmpHeader(40, 2, 2, 32, 1), 0,
            "Obraz BMP 2x2px: nieobslugiwana kompresja 1 przy 32 bpp" },
        { "RLE4 at 8 bits per pixel", bmpHeader(40, 2, 2, 8, 2), 0,
            "Obraz BMP 2x2px: nieobslugiwana kompresja 2 przy 8 bpp" },
        // Runs of at most 255 pixels in two bytes each must cover every pixel.
        { "an RLE8 BMP of only its end mark", bmpHeader(40, 10, 2949120, 8, 1) + std::string("\0\1", 2), 0,
            "Obraz BMP 10x2949120px jest uciety (36 z co najmniej 231358 bajtow)" },
        { "an RLE4 BMP one run short", bmpHeader(40, 511, 1, 4, 2) + std::string(20 + 4, '\0'), 0,
            "Obraz BMP 511x1px jest uciety (58 z co najmniej 60 bajtow)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageDecoder decoder(c.maxSide);
        EXPECT_EQ(nullptr, decoder.decode(c.bytes));
        EXPECT_EQ(c.error, decoder.getError());
    }

    // Exactly at the limits the size is accepted; the decoder then finds
    // that the file holds no more than its header.
    ImageDecoder decoder(8192);
    EXPECT_EQ(nullptr, decoder.decode(pngHeader(8192, 8192)));
    EXPECT_FALSE(decoder.getError().empty());
    EXPECT_EQ(std::string::npos, decoder.getError().find("za duzy"));
    // So is a run-length BMP just long enough for its runs.
    EXPECT_EQ(nullptr, decoder.decode(bmpHeader(40, 511, 1, 4, 2) + std::string(20 + 6, '\0')));
    EXPECT_FALSE(decoder.getError().empty());
    EXPECT_EQ(std::string::npos, decoder.getError().find("Obraz BMP"));
}

TEST(ImageDecoder, DecodesTheTestFilesAtTheirSize)
{
    for (const char* name : TEST_IMAGES) {
        SCOPED_TRACE(name);
        const std::string bytes = testImage(name);
        ASSERT_FALSE(bytes.empty());
        ImageDecoder decoder;
        SDL_Surface* surface = decoder.decode(bytes);
        ASSERT_NE(nullptr, surface) << decoder.getError();
        const bool jpeg = std::string(name).find(".jpg") != std::string::npos;
        EXPECT_EQ(jpeg ? 8 : 4, surface->w);
        EXPECT_EQ(jpeg ? 8 : 3, surface->h);
        SDL_FreeSurface(surface);
    }
}

// The faults of the shipped pictures' old decoder, and every shorter and
// every flipped-byte copy of each test file: a message or a whole picture.
TEST(ImageDecoder, DamagedFilesFailWithAMessageOrDecodeWhole)
{
    std::string lengthChanged = PngWriter::encode(2, 2, PngWriter::RGBA, std::vector<uint8_t>(16, 7));
    lengthChanged[33] = '\x7f'; // the IDAT chunk's length, after the 33 bytes of signature and IHDR
    std::vector<std::string> damaged { lengthChanged };
    for (const char* name : TEST_IMAGES) {
        const std::string bytes = testImage(name);
        for (size_t length = 0; length < bytes.size(); ++length)
            damaged.push_back(bytes.substr(0, length));
        for (size_t at = 0; at < bytes.size(); ++at) {
            std::string flipped = bytes;
            flipped[at] = static_cast<char>(~flipped[at]);
            damaged.push_back(flipped);
        }
    }
    for (const std::string& bytes : damaged) {
        ImageDecoder decoder;
        SDL_Surface* surface = decoder.decode(bytes);
        const ImageDecoder::Header header
            = ImageDecoder::readHeader(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
        if (!surface) {
            EXPECT_FALSE(decoder.getError().empty());
            continue;
        }
        EXPECT_EQ(header.width, surface->w);
        EXPECT_EQ(header.height, surface->h);
        SDL_FreeSurface(surface);
    }
    ImageDecoder decoder;
    EXPECT_EQ(nullptr, decoder.decode(lengthChanged));
}
