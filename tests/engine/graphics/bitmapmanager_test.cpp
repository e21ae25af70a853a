/*
 * Tests the bitmap manager singleton. It loads picture files by path into shared,
 * reference-counted bitmaps held as 32-bit ABGR8888 surfaces. It also makes blank bitmaps and
 * bitmaps that take over a caller's surface, which are never shared by name, and it reports each
 * step or failure as log lines. Each test captures those lines with LogCapture and compares them,
 * and reads pixels back through pixelsOf as tightly packed bytes. Because the manager outlives
 * every test, the fixture's TearDown demands that it holds no bitmaps once a test's own handles
 * are gone. One allocation check swaps SDL's memory functions for the length of a scope, and the
 * exit test runs a child process so that it can watch handles being destroyed at program exit.
 */
#include "engine/graphics/bitmapmanager.h"

#include "engine/debug/log.h"
#include "support/logcapture.h"
#include "support/pngwriter.h"
#include "support/tempdir.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using Engine::Graphics::Bitmap;
using Engine::Graphics::BitmapManager;
using Engine::Graphics::BitmapPtr;
using Lines = std::vector<std::string>;

// Present only under LeakSanitizer.
extern "C" void __lsan_disable() __attribute__((weak));

namespace {

// Matches the size the manager prints in its log lines, in kilobytes with four decimals; for
// example 8 bytes gives 8/1024 = 0.0078125, shown as "0.0078", and 20 bytes gives "0.0195".
std::string kilobytes(double bytes)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.4f", bytes / 1024.0);
    return text;
}

// Copies only w*4 bytes of each row and steps by pitch, so any row padding is dropped and results
// compare the same whatever the stride; it assumes 4 bytes per pixel. A 2x1 surface yields 8
// bytes.
std::vector<uint8_t> pixelsOf(const Bitmap& bitmap)
{
    const SDL_Surface* surface = bitmap.getSurface();
    const uint8_t* bytes = static_cast<const uint8_t*>(surface->pixels);
    std::vector<uint8_t> out;
    for (int y = 0; y < surface->h; ++y)
        out.insert(out.end(), bytes + y * surface->pitch, bytes + y * surface->pitch + surface->w * 4);
    return out;
}

// The largest single request made to SDL's allocator while one of these
// lives: SDL's allocation functions are replaced by ones that note the size
// and forward to those that were in place, which are put back at the end.
class LargestSdlAllocation {
public:
    // largest is static, so each new instance zeroes it; the current functions are saved both to
    // forward to and to restore. free is handed back unchanged because releasing memory requests
    // no size.
    LargestSdlAllocation()
    {
        largest = 0;
        SDL_GetMemoryFunctions(&mallocBefore, &callocBefore, &reallocBefore, &freeBefore);
        SDL_SetMemoryFunctions(noteMalloc, noteCalloc, noteRealloc, freeBefore);
    }
    // Restores the saved functions; copying is deleted so the restore happens once. All the state
    // is static, so the class works with one live instance at a time.
    ~LargestSdlAllocation() { SDL_SetMemoryFunctions(mallocBefore, callocBefore, reallocBefore, freeBefore); }
    LargestSdlAllocation(const LargestSdlAllocation&) = delete;
    LargestSdlAllocation& operator=(const LargestSdlAllocation&) = delete;

    size_t get() const { return largest; }

private:
    static void note(size_t size) { largest = std::max(largest, size); }
    static void* noteMalloc(size_t size)
    {
        note(size);
        return mallocBefore(size);
    }
    static void* noteCalloc(size_t count, size_t size)
    {
        // Records the total byte count the call asks for, not the element size.
        note(count * size);
        return callocBefore(count, size);
    }
    static void* noteRealloc(void* p, size_t size)
    {
        // Records the new size the block is asked to take, not the growth.
        note(size);
        return reallocBefore(p, size);
    }

    // The state is static because SDL's callbacks are plain function pointers with no context
    // argument to carry an instance.
    static inline size_t largest = 0;
    static inline SDL_malloc_func mallocBefore = nullptr;
    static inline SDL_calloc_func callocBefore = nullptr;
    static inline SDL_realloc_func reallocBefore = nullptr;
    static inline SDL_free_func freeBefore = nullptr;
};

class BitmapManagerTest : public ::testing::Test {
protected:
    // Test-body locals are destroyed before TearDown runs, so this fails only when a bitmap is
    // still registered after every handle the test made has gone.
    void TearDown() override { EXPECT_TRUE(manager().getAll().empty()); }

    // One process-wide instance, so anything a test leaves registered or configured is seen by
    // later tests.
    static BitmapManager& manager() { return BitmapManager::getInstance(); }

    std::string writePng(const std::string& name, int width, int height, PngWriter::ColorType type,
        const std::vector<uint8_t>& pixels)
    {
        // An empty path means the write failed; the check records a failure, but the empty path is
        // still returned.
        std::string path = dir.write(name, PngWriter::encode(width, height, type, pixels));
        EXPECT_FALSE(path.empty());
        return path;
    }

    TempDir dir;
};

TEST_F(BitmapManagerTest, DecodesAFileIntoRgbaWithItsLines)
{
    // Two RGBA pixels, 8 bytes of decoded data, which the log reports as 0.0078 kB.
    const std::string png = PngWriter::encode(2, 1, PngWriter::RGBA, { 10, 20, 30, 40, 50, 60, 70, 80 });
    const std::string path = dir.write("two.png", png);
    LogCapture log(31);
    BitmapPtr bitmap(path);
    ASSERT_TRUE(bitmap);
    // The expected order is start, allocation, the file's byte count, the decoded byte count, then
    // success.
    EXPECT_EQ((Lines {
                  "INFO: BitmapManager.get: Wczytywanie \"" + path + "\"",
                  "DBG: BitmapManager.get: Zaalokowano pamiec",
                  "DBG: BitmapManager.get: Wczytano dane obrazka [" + kilobytes(png.size()) + " kB]",
                  "DBG: BitmapManager.get: Odkodowano piksele [0.0078 kB]",
                  "OK: BitmapManager.get: Wczytano \"" + path + "\"",
              }),
        log.messages());
    EXPECT_EQ(path, bitmap->getName());
    EXPECT_EQ(1, bitmap->getRefCount());
    // ABGR8888 is a packed format; on a little-endian machine its bytes lie in memory as R, G, B,
    // A, which is why the bytes match the PNG input order below.
    EXPECT_EQ(static_cast<Uint32>(SDL_PIXELFORMAT_ABGR8888), bitmap->getSurface()->format->format);
    // 2 pixels × 4 bytes with no row padding.
    EXPECT_EQ(8, bitmap->getSurface()->pitch);
    EXPECT_EQ((std::vector<uint8_t> { 10, 20, 30, 40, 50, 60, 70, 80 }), pixelsOf(*bitmap));
    // find returns the very pointer the handle holds, so the bitmap is registered under its path.
    EXPECT_EQ(bitmap.get(), manager().find(path));

    log.clear();
    // Dropping the only reference deletes the bitmap with one line and removes its name from the
    // manager.
    bitmap.reset();
    EXPECT_EQ((Lines { "DBG: BitmapManager.free: Kasowanie bitmapy \"" + path + "\"" }), log.messages());
    EXPECT_EQ(nullptr, manager().find(path));
}

TEST_F(BitmapManagerTest, SharedByNameAndDecodedAgainOnceNobodyHoldsIt)
{
    const std::string path = writePng("tile.png", 1, 1, PngWriter::RGBA, { 1, 2, 3, 4 });
    LogCapture log(31);
    BitmapPtr first(path);
    log.clear();
    // A second request for a held path logs nothing at all, so it is answered from the registry
    // without touching the file.
    BitmapPtr second = manager().get(path);
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(first, second);
    EXPECT_EQ(2, first->getRefCount());
    EXPECT_EQ(1u, manager().getAll().size());

    // Nothing is deleted while second still holds a reference.
    first.reset();
    EXPECT_TRUE(log.messages().empty());
    second.reset();
    EXPECT_TRUE(log.has("DBG: BitmapManager.free: Kasowanie bitmapy \"" + path + "\""));

    // A changed file shows that the next request reads it again.
    writePng("tile.png", 1, 1, PngWriter::RGBA, { 9, 8, 7, 6 });
    log.clear();
    // The name was unregistered on deletion, so this request logs a fresh load and sees the new
    // bytes.
    BitmapPtr third(path);
    ASSERT_TRUE(third);
    EXPECT_TRUE(log.has("INFO: BitmapManager.get: Wczytywanie \"" + path + "\""));
    EXPECT_EQ((std::vector<uint8_t> { 9, 8, 7, 6 }), pixelsOf(*third));
}

TEST_F(BitmapManagerTest, FewerChannelsComeOutAsRgbaWithOpaqueAlpha)
{
    struct Case {
        PngWriter::ColorType type;
        std::vector<uint8_t> in;
        std::vector<uint8_t> out;
    } cases[] = {
        { PngWriter::GREY, { 77, 200 }, { 77, 77, 77, 255, 200, 200, 200, 255 } },
        { PngWriter::GREY_ALPHA, { 77, 9, 200, 0 }, { 77, 77, 77, 9, 200, 200, 200, 0 } },
        { PngWriter::RGB, { 1, 2, 3, 4, 5, 6 }, { 1, 2, 3, 255, 4, 5, 6, 255 } },
    };
    for (const Case& c : cases) {
        // The colour type's numeric value gives each case its own file.
        const std::string path = writePng("c" + std::to_string(c.type) + ".png", 2, 1, c.type, c.in);
        BitmapPtr bitmap(path);
        ASSERT_TRUE(bitmap) << c.type;
        EXPECT_EQ(8, bitmap->getSurface()->pitch) << c.type;
        EXPECT_EQ(c.out, pixelsOf(*bitmap)) << c.type;
    }
}

TEST_F(BitmapManagerTest, FailuresWriteTheirLineAndLeaveNothingBehind)
{
    const std::string missing = dir.file("missing.png");
    // The text is 20 bytes long, which is why its case logs kilobytes(20).
    const std::string text = dir.write("text.png", "not a picture at all");
    const std::string empty = dir.write("empty.png", "");
    struct Case {
        std::string path;
        Lines lines;
    } cases[] = {
        { missing,
            { "INFO: BitmapManager.get: Wczytywanie \"" + missing + "\"",
                "DBG: BitmapManager.get: Zaalokowano pamiec",
                "ERR: BitmapManager.get: Nie udalo sie wczytac grafiki \"" + missing + "\"" } },
        { text,
            { "INFO: BitmapManager.get: Wczytywanie \"" + text + "\"",
                "DBG: BitmapManager.get: Zaalokowano pamiec",
                "DBG: BitmapManager.get: Wczytano dane obrazka [" + kilobytes(20) + " kB]",
                "ERR: BitmapManager.get: Nie udalo sie zdekompresowac grafiki \"" + text + "\"" } },
        { empty,
            { "INFO: BitmapManager.get: Wczytywanie \"" + empty + "\"",
                "DBG: BitmapManager.get: Zaalokowano pamiec",
                "DBG: BitmapManager.get: Wczytano dane obrazka [0.0000 kB]",
                "ERR: BitmapManager.get: Nie udalo sie zdekompresowac grafiki \"" + empty + "\"" } },
    };
    for (const Case& c : cases) {
        // A second request tries the file again, with the same lines.
        for (int attempt = 0; attempt < 2; ++attempt) {
            LogCapture log(31);
            BitmapPtr bitmap(c.path);
            EXPECT_FALSE(bitmap) << c.path;
            EXPECT_EQ(c.lines, log.messages()) << c.path;
            // A failed load leaves neither a name entry nor an entry in the full list, so the
            // second attempt repeats the whole sequence of lines.
            EXPECT_EQ(nullptr, manager().find(c.path));
            EXPECT_TRUE(manager().getAll().empty());
        }
    }

    // The decoder's own message follows on the next line.
    LogCapture log(31);
    BitmapPtr bitmap(text);
    // messages() leaves out the tab-indented detail line, as the exact comparisons above show, so
    // raw() is read to see it.
    const Lines raw = log.raw();
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ("\terr: Nieznany format obrazu (znane: PNG, JPEG, BMP, TGA)", raw.back());
}

// The pictures of tests/data/images (see tools/make_test_images.py for what
// they hold), every one read into RGBA rows.
std::vector<uint8_t> patternPixels(bool alpha)
{
    // A 4x3 picture in row order with linear channels; pixel x=1, y=2 is R 70, G 180, B 95, and A
    // 255-40-40 = 175 when alpha is on, otherwise 255.
    std::vector<uint8_t> out;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            out.insert(out.end(),
                { uint8_t(10 + 60 * x), uint8_t(20 + 80 * y), uint8_t(5 + 30 * (x + y)),
                    uint8_t(alpha ? 255 - 40 * x - 20 * y : 255) });
    return out;
}

std::vector<uint8_t> palettePixels(const uint8_t (&alphas)[4])
{
    const uint8_t colours[4][3] = { { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }, { 255, 255, 255 } };
    std::vector<uint8_t> out;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            // The four colours repeat along the diagonals; x=3, y=2 gives index 1, which is green.
            // Alpha comes per entry from the argument.
            const int i = (x + y) % 4;
            out.insert(out.end(), { colours[i][0], colours[i][1], colours[i][2], alphas[i] });
        }
    return out;
}

std::vector<uint8_t> greyPixels(int (*value)(int))
{
    std::vector<uint8_t> out;
    // Twelve pixels in row order, each with its grey value in R, G and B and opaque alpha.
    for (int i = 0; i < 12; ++i)
        out.insert(out.end(), { uint8_t(value(i)), uint8_t(value(i)), uint8_t(value(i)), 255 });
    return out;
}

TEST_F(BitmapManagerTest, ReadsPngJpegBmpAndTgaIntoRgba)
{
    // opaque suits palettes without alpha; keyed makes the last entry fully transparent;
    // translucent gives the entries graded alpha.
    const uint8_t opaque[4] = { 255, 255, 255, 255 };
    const uint8_t keyed[4] = { 255, 255, 255, 0 };
    const uint8_t translucent[4] = { 255, 128, 0, 255 };
    struct Case {
        const char* file;
        std::vector<uint8_t> pixels;
    } cases[] = {
        { "rgba.png", patternPixels(true) },
        { "palette.png", palettePixels(keyed) },
        { "palette_alpha.png", palettePixels(translucent) },
        { "grey16.png", greyPixels([](int i) { return (1000 * i + 255) * 255 / 65535; }) },
        { "rgba.bmp", patternPixels(true) },
        { "rgb.bmp", patternPixels(false) },
        { "palette.bmp", palettePixels(opaque) },
        { "palette_rle8.bmp", palettePixels(opaque) },
        { "palette_rle4.bmp", palettePixels(opaque) },
        { "rgba.tga", patternPixels(true) },
        { "rgba_rle.tga", patternPixels(true) },
        { "grey.tga", greyPixels([](int i) { return 10 + 20 * i; }) },
        { "palette.tga", palettePixels(opaque) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The relative path resolves only when the working directory sits beside the tests
        // directory.
        BitmapPtr bitmap(std::string("../tests/data/images/") + c.file);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(static_cast<Uint32>(SDL_PIXELFORMAT_ABGR8888), bitmap->getSurface()->format->format);
        EXPECT_EQ(4, bitmap->getWidth());
        EXPECT_EQ(3, bitmap->getHeight());
        const std::vector<uint8_t> pixels = pixelsOf(*bitmap);
        ASSERT_EQ(c.pixels.size(), pixels.size());
        // A tolerance of 1 absorbs rounding differences in the decoder's conversions, such as the
        // 16-bit grey.
        for (size_t i = 0; i < pixels.size(); ++i)
            EXPECT_NEAR(c.pixels[i], pixels[i], 1) << "byte " << i;
    }
    // JPEG is lossy: one colour comes back close to itself.
    const struct {
        const char* file;
        int r, g, b;
    } jpegs[] = { { "baseline.jpg", 100, 150, 200 }, { "progressive.jpg", 100, 150, 200 },
        { "grey.jpg", 120, 120, 120 } };
    for (const auto& c : jpegs) {
        SCOPED_TRACE(c.file);
        BitmapPtr bitmap(std::string("../tests/data/images/") + c.file);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(8, bitmap->getWidth());
        const std::vector<uint8_t> pixels = pixelsOf(*bitmap);
        // Each JPEG is asserted to be 8 pixels wide and 256 bytes of pixels, that is 8x8; colour
        // gets a tolerance of 3 while alpha must be exactly 255.
        ASSERT_EQ(8u * 8 * 4, pixels.size());
        for (size_t i = 0; i < pixels.size(); i += 4) {
            EXPECT_NEAR(c.r, pixels[i], 3);
            EXPECT_NEAR(c.g, pixels[i + 1], 3);
            EXPECT_NEAR(c.b, pixels[i + 2], 3);
            EXPECT_EQ(255, pixels[i + 3]);
        }
    }
}

TEST_F(BitmapManagerTest, RefusesAPictureBeyondTheSideLimit)
{
    const std::string path = writePng("wide.png", 3, 1, PngWriter::RGB, { 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    // 0 is the default, and with it the same picture loads at the end of this test.
    EXPECT_EQ(0, manager().getMaxSide());
    manager().setMaxSide(2);
    LogCapture log(31);
    EXPECT_FALSE(BitmapPtr(path));
    // The limit is put back before any ASSERT can return early, so later tests never inherit it.
    manager().setMaxSide(0);
    EXPECT_TRUE(log.has("ERR: BitmapManager.get: Nie udalo sie zdekompresowac grafiki \"" + path + "\""));
    const Lines raw = log.raw();
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ("\terr: Obraz PNG 3x1px jest za duzy (najwyzej 2px na bok, 256 MB pikseli)", raw.back());
    // The refusal was not remembered: once the limit is lifted, the same file loads.
    EXPECT_TRUE(BitmapPtr(path));
}

// Headers of a few dozen bytes that declare 10 x 2,949,120 pixels (see
// tools/make_test_images.py): refused before the decoder makes room for the
// pixels (118 MB of them at 32 bits, 35 MB at 8).
TEST_F(BitmapManagerTest, TinyBmpFilesOfHugeSizesAreRefusedWithoutAllocatingThePixels)
{
    const struct {
        const char* file;
        const char* error;
    } cases[] = {
        { "refused_jpeg_coding.bmp", "Obraz BMP 10x2949120px: nieobslugiwana kompresja 4 przy 32 bpp" },
        { "refused_rle8_skips.bmp", "Obraz BMP 10x2949120px jest uciety (56 z co najmniej 231358 bajtow)" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string("../tests/data/images/") + c.file;
        LogCapture log(31);
        // Declared after the log, so it is destroyed first and SDL's functions are restored before
        // the log goes away.
        LargestSdlAllocation largest;
        EXPECT_FALSE(BitmapPtr(path));
        // Under 64 KiB, far below the tens of megabytes the declared sizes would need for their
        // pixels.
        EXPECT_LT(largest.get(), size_t(64) << 10);
        EXPECT_TRUE(log.has("ERR: BitmapManager.get: Nie udalo sie zdekompresowac grafiki \"" + path + "\""));
        const Lines raw = log.raw();
        ASSERT_FALSE(raw.empty());
        EXPECT_EQ(std::string("\terr: ") + c.error, raw.back());
    }
}

TEST_F(BitmapManagerTest, BlankBitmapsAreNeverShared)
{
    LogCapture log(31);
    BitmapPtr a = manager().get(3, 2);
    BitmapPtr b = manager().get(3, 2);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NE(a, b);
    // Blank bitmaps are named by their size, so the two share a name yet are not registered under
    // it, as getNamedCount shows.
    EXPECT_EQ("<bitmap 3,2px>", a->getName());
    EXPECT_EQ(a->getName(), b->getName());
    EXPECT_EQ(0u, manager().getNamedCount());
    EXPECT_EQ(2u, manager().getAll().size());
    // A new blank bitmap is all zeros, that is transparent black.
    EXPECT_EQ(std::vector<uint8_t>(3 * 2 * 4, 0), pixelsOf(*a));
    EXPECT_EQ(static_cast<Uint32>(SDL_PIXELFORMAT_ABGR8888), a->getSurface()->format->format);
    const Lines made { "INFO: BitmapManager.get: Generowanie bitmapy 3, 2px",
        "DBG: BitmapManager.get: Zaalokowano pamiec", "OK: BitmapManager.get: Wygenerowano pusta bitmape" };
    Lines twice = made;
    twice.insert(twice.end(), made.begin(), made.end());
    EXPECT_EQ(twice, log.messages());

    log.clear();
    // A negative width fails after the allocation line, and the count stays at 2, so nothing is
    // added for it.
    BitmapPtr bad = manager().get(-1, 2);
    EXPECT_FALSE(bad);
    EXPECT_EQ((Lines { "INFO: BitmapManager.get: Generowanie bitmapy -1, 2px",
                  "DBG: BitmapManager.get: Zaalokowano pamiec",
                  "ERR: BitmapManager.get: Nie udalo sie wygenerowac surface dla pustej bitmapy" }),
        log.messages());
    EXPECT_EQ(2u, manager().getAll().size());
}

TEST_F(BitmapManagerTest, TakesOverACallersSurface)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 5, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(nullptr, surface);
    LogCapture log(31);
    // The manager keeps the caller's surface pointer as it is, with no conversion from ARGB8888,
    // and after this the test does not free it.
    BitmapPtr bitmap = manager().get(surface);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(surface, bitmap->getSurface());
    EXPECT_EQ("<surface 4,5px>", bitmap->getName());
    EXPECT_EQ(0u, manager().getNamedCount());
    EXPECT_EQ((Lines { "INFO: BitmapManager.get: Benerowanie bitmapy na podstawie surface",
                  "DBG: BitmapManager.get: Zaalokowano pamiec",
                  "OK: BitmapManager.get: Wygenerowano bitmape z surface" }),
        log.messages());
    log.clear();
    // The cast selects the surface overload of get.
    EXPECT_FALSE(manager().get(static_cast<SDL_Surface*>(nullptr)));
    EXPECT_TRUE(log.has("ERR: BitmapManager.get: Nie podano surface"));
}

TEST_F(BitmapManagerTest, AllocationFailureIsReported)
{
    const std::string path = writePng("a.png", 1, 1, PngWriter::RGBA, { 1, 2, 3, 4 });
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ABGR8888);
    struct Case {
        const char* what;
        BitmapPtr (*get)(const std::string&, SDL_Surface*);
        std::string first;
    } cases[] = {
        { "name", [](const std::string& p, SDL_Surface*) { return manager().get(p); },
            "INFO: BitmapManager.get: Wczytywanie \"" + path + "\"" },
        { "surface", [](const std::string&, SDL_Surface* s) { return manager().get(s); },
            "INFO: BitmapManager.get: Benerowanie bitmapy na podstawie surface" },
        { "size", [](const std::string&, SDL_Surface*) { return manager().get(2, 2); },
            "INFO: BitmapManager.get: Generowanie bitmapy 2, 2px" },
    };
    for (const Case& c : cases) {
        LogCapture log(31);
        // Primed again before each case, so each way of getting a bitmap fails at its own
        // allocation, right after its first line.
        BitmapManager::failAllocations(1);
        EXPECT_FALSE(c.get(path, surface)) << c.what;
        EXPECT_EQ((Lines { c.first, "ERR: BitmapManager.get: Nie udalo sie zajac miejsca na rysunek" }),
            log.messages())
            << c.what;
        EXPECT_TRUE(manager().getAll().empty());
    }
    // The surface stayed ours.
    SDL_FreeSurface(surface);
}

TEST_F(BitmapManagerTest, FreeRefusesABitmapThatIsStillHeld)
{
    BitmapPtr bitmap = manager().get(1, 1);
    LogCapture log(31);
    // With one reference still out, free logs the refusal and the bitmap stays registered.
    manager().free(bitmap.get(), true);
    EXPECT_EQ(
        (Lines { "DBG: BitmapManager.free: Rysunek \"<bitmap 1,1px>\" ma 1 referencji, nie jest kasowany" }),
        log.messages());
    EXPECT_TRUE(manager().contains(bitmap.get()));
}

TEST_F(BitmapManagerTest, BlitCopiesOnlyTheOverlapAndBlendsAlpha)
{
    BitmapPtr canvas = manager().get(4, 4);
    BitmapPtr source = manager().get(2, 2);
    uint8_t* px = static_cast<uint8_t*>(source->getSurface()->pixels);
    const uint8_t colours[4][4]
        = { { 255, 0, 0, 255 }, { 0, 255, 0, 255 }, { 0, 0, 255, 255 }, { 200, 100, 50, 128 } };
    for (int i = 0; i < 4; ++i)
        std::copy(colours[i], colours[i] + 4, px + (i / 2) * source->getSurface()->pitch + (i % 2) * 4);

    // Placed at (3,3) on a 4x4 canvas, only the source's top-left pixel overlaps, landing at byte
    // (3*4+3)*4 = 60.
    EXPECT_EQ(0, canvas->blit(*source, 3, 3));
    std::vector<uint8_t> expected(4 * 4 * 4, 0);
    std::copy(colours[0], colours[0] + 4, expected.begin() + (3 * 4 + 3) * 4);
    EXPECT_EQ(expected, pixelsOf(*canvas));

    // A translucent pixel on transparent black keeps its alpha, its colour scaled by it.
    BitmapPtr blank = manager().get(2, 2);
    EXPECT_EQ(0, blank->blit(*source, 0, 0));
    const std::vector<uint8_t> out = pixelsOf(*blank);
    // The last pixel starts at byte 12: alpha 128 stays, and each colour is scaled by 128/255, so
    // 200 gives about 100, 100 about 50 and 50 about 25.
    EXPECT_NEAR(128, out[12 + 3], 1);
    EXPECT_NEAR(100, out[12 + 0], 1);
    EXPECT_NEAR(50, out[12 + 1], 1);
    EXPECT_NEAR(25, out[12 + 2], 1);
    EXPECT_EQ(
        std::vector<uint8_t>(colours[0], colours[0] + 4), std::vector<uint8_t>(out.begin(), out.begin() + 4));
}

// A saved file read back through the manager, as the game would read it.
std::vector<uint8_t> readBack(const std::string& path, int& width, int& height)
{
    // The handle is released on return, so each call decodes the file as it is on disk; on failure
    // width and height are left untouched.
    BitmapPtr bitmap(path);
    if (!bitmap)
        return {};
    width = bitmap->getWidth();
    height = bitmap->getHeight();
    return pixelsOf(*bitmap);
}

TEST_F(BitmapManagerTest, SavesATgaThatReadsBackTheSame)
{
    std::vector<uint8_t> rgba;
    // Values 5, 15, …, 235 all fit in a byte.
    for (int i = 0; i < 3 * 2 * 4; ++i)
        rgba.push_back(static_cast<uint8_t>(i * 10 + 5));
    BitmapPtr decoded(writePng("s.png", 3, 2, PngWriter::RGBA, rgba));
    ASSERT_TRUE(decoded);
    const std::string tga = dir.file("s.tga");
    ASSERT_TRUE(decoded->save(tga));
    int width = 0;
    int height = 0;
    EXPECT_EQ(rgba, readBack(tga, width, height));
    EXPECT_EQ(3, width);
    EXPECT_EQ(2, height);

    // A caller's surface in another channel order is written in RGBA all the same.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(nullptr, surface);
    *static_cast<Uint32*>(surface->pixels) = SDL_MapRGBA(surface->format, 11, 22, 33, 44);
    BitmapPtr wrapped = manager().get(surface);
    ASSERT_TRUE(wrapped->save(tga));
    // The earlier bitmap for this path was released inside readBack, so this read decodes the
    // rewritten file.
    EXPECT_EQ((std::vector<uint8_t> { 11, 22, 33, 44 }), readBack(tga, width, height));

    // Saving into a directory that does not exist returns false.
    EXPECT_FALSE(decoded->save(dir.file("no/such/dir/s.tga")));
}

// At program exit a handle kept in a container made before the manager lets
// go after the manager is gone: its bitmap is left alone, while a handle in a
// static made after it is destroyed first and deletes its bitmap normally.
struct Holder {
    // A handle inside a static object, so its destructor runs during exit.
    BitmapPtr bitmap;
};

void holdBitmapsPastExit(const std::string& logPath)
{
    // The weak symbol is null without LeakSanitizer; with it, leak reporting is switched off,
    // because the bitmap that is left alone stays allocated at exit.
    if (__lsan_disable)
        __lsan_disable();
    FILE* file = std::fopen(logPath.c_str(), "w");
    // Exit code 3 makes the parent's check for code 0 fail when the log cannot be opened.
    if (!file)
        std::exit(3);
    Log::setFile(file);
    Log::setLevelMask(31);
    // holder is declared after early, so it is constructed later and destroyed earlier.
    static std::vector<BitmapPtr> early;
    static Holder holder;
    holder.bitmap = BitmapManager::getInstance().get(2, 2);
    early.push_back(BitmapManager::getInstance().get(3, 3));
    // std::exit runs the destructors of statics, which is the step this test observes.
    std::exit(0);
}

TEST(BitmapManagerExitTest, HandlesLettingGoAtExitNeverReachADestroyedManager)
{
    // The child is a fresh run of this binary, so no manager exists in it
    // yet; it finds the log's path in the environment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::unique_ptr<TempDir> dir;
    std::string logPath;
    // In the child the variable is inherited, so it makes no TempDir of its own and the parent's
    // directory stays in place.
    if (const char* inherited = std::getenv("TULBENKI_EXIT_LOG")) {
        logPath = inherited;
    } else {
        dir = std::make_unique<TempDir>();
        logPath = dir->file("exit.log");
        setenv("TULBENKI_EXIT_LOG", logPath.c_str(), 1);
    }
    EXPECT_EXIT(holdBitmapsPastExit(logPath), ::testing::ExitedWithCode(0), "");
    // Removed so that later tests start without it.
    unsetenv("TULBENKI_EXIT_LOG");
    std::ifstream in(logPath);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(std::string::npos, text.str().find("Wygenerowano pusta bitmape"));
    EXPECT_NE(std::string::npos, text.str().find("Kasowanie bitmapy \"<bitmap 2,2px>\""));
    // The 3x3 bitmap's quoted name appears only in a delete line, since the creation lines write
    // the size as "3, 3px", so its absence means the bitmap was never deleted.
    EXPECT_EQ(std::string::npos, text.str().find("<bitmap 3,3px>\""));
}

} // namespace
