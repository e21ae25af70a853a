/*
 * Tests Atlas without a GL context: the static packing, the Node tree, and the stages init,
 * addImage, doLayout, doBlit, save and clear. pack takes the side by reference and leaves it at
 * the side it settled on. It fills placements in input order and returns the tree's root, which
 * Packed owns. The fixture writes PNG files to a temporary directory and loads them as bitmaps
 * named by their paths. Its TearDown expects BitmapManager to hold none afterwards. Each pixel
 * encodes its bitmap's tag and its position, so a copy to the wrong place shows up in area.
 */
#include "engine/graphics/atlas.h"

#include "engine/graphics/bitmapmanager.h"
#include "support/logcapture.h"
#include "support/pngwriter.h"
#include "support/tempdir.h"
#include "tests/engine/graphics/atlasexpect.h"

#include <SDL2/SDL.h>
#include <SOIL/SOIL.h>
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using atlastest::atlasLines;
using atlastest::Lines;
using atlastest::Rect;
using Engine::Graphics::Atlas;
using Engine::Graphics::BitmapManager;
using Engine::Graphics::BitmapPtr;

namespace {

std::vector<Rect> rectsOf(const std::vector<Atlas::Node*>& placements)
{
    std::vector<Rect> out;
    for (const Atlas::Node* node : placements)
        out.push_back({ node->x, node->y, node->w, node->h });
    return out;
}

// Runs the pure packing and owns the tree it returns.
struct Packed {
    bool ok = false;
    int size = 0;
    std::vector<Atlas::Node*> placements;
    std::unique_ptr<Atlas::Node> root;
};

// size is passed by reference and comes back changed. Two 64 squares starting at 64 come back as
// 128, and after a failure it holds the last side within the maximum, or the side it started with.
Packed pack(const std::vector<Atlas::Size>& sizes, int size, int maxSize)
{
    Packed out;
    out.size = size;
    // The placements are nodes inside the returned tree (in the whole-square test the only
    // placement is the root). They stay valid only while root holds the tree.
    out.root.reset(Atlas::pack(sizes, out.size, maxSize, out.placements));
    out.ok = out.root != nullptr;
    return out;
}

TEST(AtlasPackTest, PlacesRectanglesAtExactPositions)
{
    struct Case {
        const char* what;
        int size, maxSize;
        std::vector<Atlas::Size> sizes;
        int finalSize;
        std::vector<Rect> placed;
    };
    // Worked case, 100 square: 60x30 goes at the origin, 40x50 under it at (0, 30), and 60x60
    // beside that at (40, 30). 40 + 60 = 100 and 30 + 60 = 90, so all three fit without doubling.
    // In "the first try ignores the maximum", a 256 side above a 128 maximum still succeeds,
    // because the maximum only limits doublings. In "doubles until one wide rectangle fits", 32
    // becomes 64, then 128 ≥ 100.
    const std::vector<Case> cases {
        { "four quarters fill the square", 128, 128, { { 64, 64 }, { 64, 64 }, { 64, 64 }, { 64, 64 } }, 128,
            { { 0, 0, 64, 64 }, { 64, 0, 64, 64 }, { 0, 64, 64, 64 }, { 64, 64, 64, 64 } } },
        { "one rectangle of the whole square", 128, 512, { { 128, 128 } }, 128, { { 0, 0, 128, 128 } } },
        { "sides need not be powers of two", 100, 300, { { 60, 30 }, { 40, 50 }, { 60, 60 } }, 100,
            { { 0, 0, 60, 30 }, { 0, 30, 40, 50 }, { 40, 30, 60, 60 } } },
        { "order of adding decides, small first", 4, 4, { { 1, 1 }, { 4, 3 } }, 4,
            { { 0, 0, 1, 1 }, { 0, 1, 4, 3 } } },
        { "order of adding decides, large first", 4, 4, { { 4, 3 }, { 1, 1 } }, 4,
            { { 0, 0, 4, 3 }, { 0, 3, 1, 1 } } },
        { "doubles once for a second quarter", 64, 256, { { 64, 64 }, { 64, 64 } }, 128,
            { { 0, 0, 64, 64 }, { 64, 0, 64, 64 } } },
        { "doubles until one wide rectangle fits", 32, 256, { { 100, 20 } }, 128, { { 0, 0, 100, 20 } } },
        { "the first try ignores the maximum", 256, 128, { { 200, 10 } }, 256, { { 0, 0, 200, 10 } } },
        { "empty rectangles take empty leaves", 4, 4, { { 0, 0 }, { 3, 0 }, { 0, 3 }, { 2, 2 } }, 4,
            { { 0, 0, 0, 0 }, { 0, 0, 3, 0 }, { 0, 0, 0, 3 }, { 0, 0, 2, 2 } } },
        { "the largest side of all", INT_MAX, INT_MAX, { { 1, 1 }, { INT_MAX - 1, 1 } }, INT_MAX,
            { { 0, 0, 1, 1 }, { 1, 0, INT_MAX - 1, 1 } } },
    };
    // The last case packs 1 + (INT_MAX - 1) = INT_MAX along one row, so the fit check must not
    // overflow at the largest side.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Packed p = pack(c.sizes, c.size, c.maxSize);
        ASSERT_TRUE(p.ok);
        EXPECT_EQ(c.finalSize, p.size);
        EXPECT_EQ(c.placed, rectsOf(p.placements));
        // The root always spans the final square from the origin.
        EXPECT_EQ(
            (Rect { 0, 0, c.finalSize, c.finalSize }), (Rect { p.root->x, p.root->y, p.root->w, p.root->h }));
    }
}

TEST(AtlasPackTest, ARectangleOfTheWholeSquareFillsTheRootWithoutACut)
{
    Packed p = pack({ { 32, 32 } }, 32, 32);
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(1u, p.placements.size());
    EXPECT_EQ(p.root.get(), p.placements[0]);
    // A rectangle equal to the square takes the root itself as its leaf, with no split.
    EXPECT_TRUE(p.root->isLeaf());
}

TEST(AtlasPackTest, LogsEachDoublingAndTheFit)
{
    LogCapture log(31);
    // Starting at 32, one 64 square needs 64 and two need 128, so two doublings are logged before
    // the fit.
    Packed p = pack({ { 64, 64 }, { 64, 64 } }, 32, 256);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ((Lines {
                  "WARN: Atlas.doLayout: Atlas za maly, powiekszanie z 32 do 64 (max 256)",
                  "WARN: Atlas.doLayout: Atlas za maly, powiekszanie z 64 do 128 (max 256)",
                  "OK: Atlas.doLayout: Udalo sie rozlozyc rysunki w atlasie",
                  "DBG: Atlas.doLayout: Wielkosc 128, 128px",
              }),
        log.messages());
}

TEST(AtlasPackTest, FailsCleanlyWhenNothingCanFit)
{
    struct Case {
        const char* what;
        int size, maxSize;
        std::vector<Atlas::Size> sizes;
        int sizeAfter;
        Lines lines;
    };
    const std::string lost = "ERR: Atlas.doLayout: Nie udalo sie ulozyc rysunkow w atlasie";
    // The side after a failure is the last one not above the maximum. With 64 and a maximum of
    // 100, 128 is tried and refused, but 100 itself never is, so 64 remains. Doublings past int
    // are printed in a wider type: 2^30 doubled shows as 2147483648. A side of 0 or below is
    // refused at once, since 0 would double forever. A negative size is reported with its input
    // index.
    const std::vector<Case> cases {
        { "wider than the maximum", 64, 256, { { 8, 8 }, { 300, 10 } }, 256,
            { "WARN: Atlas.doLayout: Atlas za maly, powiekszanie z 64 do 128 (max 256)",
                "WARN: Atlas.doLayout: Atlas za maly, powiekszanie z 128 do 256 (max 256)",
                "WARN: Atlas.doLayout: Atlas za maly, powiekszanie z 256 do 512 (max 256)",
                "ERR: Atlas.doLayout: Przekroczono maksymalna wielkosc atlasu (jest 512, max 256)", lost } },
        { "taller than the maximum", 128, 256, { { 10, 300 } }, 256,
            { "WARN: Atlas.doLayout: Atlas za maly, powiekszanie z 128 do 256 (max 256)",
                "WARN: Atlas.doLayout: Atlas za maly, powiekszanie z 256 do 512 (max 256)",
                "ERR: Atlas.doLayout: Przekroczono maksymalna wielkosc atlasu (jest 512, max 256)", lost } },
        { "only the minimum is tried below its double", 64, 100, { { 65, 1 } }, 64,
            { "WARN: Atlas.doLayout: Atlas za maly, powiekszanie z 64 do 128 (max 100)",
                "ERR: Atlas.doLayout: Przekroczono maksymalna wielkosc atlasu (jest 128, max 100)", lost } },
        { "doubling would pass the largest int", 1 << 30, INT_MAX, { { (1 << 30) + 1, 1 } }, 1 << 30,
            { "WARN: Atlas.doLayout: Atlas za maly, powiekszanie z 1073741824 do 2147483648 (max 2147483647)",
                "ERR: Atlas.doLayout: Przekroczono maksymalna wielkosc atlasu (jest 2147483648, max "
                "2147483647)",
                lost } },
        { "no room beside the whole square", INT_MAX, INT_MAX, { { INT_MAX, INT_MAX }, { 1, 1 } }, INT_MAX,
            { "WARN: Atlas.doLayout: Atlas za maly, powiekszanie z 2147483647 do 4294967294 (max 2147483647)",
                "ERR: Atlas.doLayout: Przekroczono maksymalna wielkosc atlasu (jest 4294967294, max "
                "2147483647)",
                lost } },
        { "a side of zero never doubles", 0, 512, { { 1, 1 } }, 0,
            { "ERR: Atlas.doLayout: Wielkosc atlasu jest za mala (jest 0, max 512)" } },
        { "a negative side", -8, 512, { { 1, 1 } }, -8,
            { "ERR: Atlas.doLayout: Wielkosc atlasu jest za mala (jest -8, max 512)" } },
        { "a negative width", 4, 8, { { 2, 2 }, { -1, 3 } }, 4,
            { "ERR: Atlas.doLayout: Rysunek 1 ma ujemna wielkosc (-1, 3)" } },
        { "a negative height", 4, 8, { { 2, -2 } }, 4,
            { "ERR: Atlas.doLayout: Rysunek 0 ma ujemna wielkosc (2, -2)" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log(31);
        Packed p = pack(c.sizes, c.size, c.maxSize);
        EXPECT_FALSE(p.ok);
        // A failed pack returns no root and no placements.
        EXPECT_TRUE(p.placements.empty());
        EXPECT_EQ(c.sizeAfter, p.size);
        EXPECT_EQ(c.lines, log.messages());
    }
}

TEST(AtlasPackTest, ManyTinyRectanglesPeelTheSquareRowThenColumn)
{
    // 1 x 1 rectangles cut a square into an L at a time: the top row from the
    // corner rightwards, then the left column downwards, then the next L inside.
    std::vector<Atlas::Size> sizes(64 * 64, Atlas::Size { 1, 1 });
    std::vector<Rect> expected;
    // Each ring k gives (64 - k) cells along the row and (63 - k) down the column: 127 - 2k. Over
    // k = 0 to 63 that sums to 8128 - 4032 = 4096 = 64 × 64, which fills the square exactly.
    for (int k = 0; k < 64; ++k) {
        for (int x = k; x < 64; ++x)
            expected.push_back({ x, k, 1, 1 });
        for (int y = k + 1; y < 64; ++y)
            expected.push_back({ k, y, 1, 1 });
    }
    // Starting at 1, six doublings reach 64.
    Packed p = pack(sizes, 1, 64);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(64, p.size);
    EXPECT_EQ(expected, rectsOf(p.placements));

    // One more does not fit within the same maximum.
    sizes.push_back({ 1, 1 });
    // A 4097th cell would need 128, which is above the maximum of 64.
    EXPECT_FALSE(pack(sizes, 1, 64).ok);
}

TEST(AtlasPackTest, AFullSquareRefusesEvenAnEmptyRectangleWhenNoLeafIsFree)
{
    // Every leaf taken: insertion says no at once.
    Atlas::Node root(0, 0, 2, 2);
    // A 2x2 request fills the 2x2 root, which then counts as full, so later requests fail at once,
    // even 0x0.
    ASSERT_NE(nullptr, root.insert(2, 2));
    EXPECT_TRUE(root.full);
    EXPECT_EQ(nullptr, root.insert(0, 0));
    EXPECT_EQ(nullptr, root.insert(1, 1));
}

class AtlasTest : public ::testing::Test {
protected:
    // Each bitmap here is loaded by its path, so a handle kept past a test would leave it in the
    // singleton manager.
    void TearDown() override { EXPECT_TRUE(BitmapManager::getInstance().getAll().empty()); }

    // A bitmap named by its file, each pixel telling its bitmap and position.
    BitmapPtr bitmap(const std::string& name, int w, int h, uint8_t tag)
    {
        std::string path
            = dir.write(name + ".png", PngWriter::encode(w, h, PngWriter::RGBA, pixels(w, h, tag)));
        EXPECT_FALSE(path.empty());
        return BitmapPtr(path);
    }

    static std::vector<uint8_t> pixels(int w, int h, uint8_t tag)
    {
        std::vector<uint8_t> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.insert(out.end(), { tag, uint8_t(x * 9), uint8_t(y * 7), 255 });
        return out;
    }

    // The w x h pixels of the surface at (x, y), rows packed.
    static std::vector<uint8_t> area(const SDL_Surface* s, int x, int y, int w, int h)
    {
        std::vector<uint8_t> out;
        const uint8_t* bytes = static_cast<const uint8_t*>(s->pixels);
        for (int row = y; row < y + h; ++row)
            out.insert(out.end(), bytes + row * s->pitch + x * 4, bytes + row * s->pitch + (x + w) * 4);
        return out;
    }

    TempDir dir;
};

TEST_F(AtlasTest, InitChecksTheLimits)
{
    struct Case {
        int min, max;
        bool ok;
    };
    // 100 and 300 succeed, so sides need not be powers of two. A minimum of 0 or below fails, and
    // so does a minimum above the maximum. 1 and 1 is the smallest that passes.
    for (const Case c : { Case { 100, 300, true }, Case { 0, 512, false }, Case { 256, 128, false },
             Case { -4, -2, false }, Case { 1, 1, true } }) {
        SCOPED_TRACE(std::to_string(c.min) + ", " + std::to_string(c.max));
        Atlas atlas;
        LogCapture log(31);
        EXPECT_EQ(c.ok, atlas.init(c.min, c.max));
        const std::string limits = "(min: " + std::to_string(c.min) + ", max: " + std::to_string(c.max) + ")";
        const Lines expected = c.ok ? Lines { "INFO: Atlas.init: Inicjalizacja atlasu...",
            "DBG: Atlas.init: Sprawdzanie czy wielkosc jest potega liczby 2 jest wylaczone",
            "OK: Atlas.init: Udalo sie zainicjalizowac atlas" }
                                    : Lines { "INFO: Atlas.init: Inicjalizacja atlasu...",
                                          "ERR: Atlas.init: Wielkosc atlasu jest za mala " + limits };
        EXPECT_EQ(expected, log.messages());
        // The sizes stay set either way.
        EXPECT_EQ(c.min, atlas.getMinSize());
        EXPECT_EQ(c.max, atlas.getMaxSize());
        EXPECT_EQ(c.min, atlas.getSize());
    }
}

TEST_F(AtlasTest, ALayoutAfterAFailedInitEndsWithAnError)
{
    Atlas atlas;
    // The failed init leaves the side at 0, so doLayout fails with pack's zero-side error and
    // builds no tree. A default-constructed atlas also has 0 and fails the same way.
    EXPECT_FALSE(atlas.init(0, 512));
    ASSERT_TRUE(atlas.addImage(bitmap("a", 2, 2, 1)));
    LogCapture log(31);
    EXPECT_FALSE(atlas.doLayout());
    EXPECT_TRUE(log.has("ERR: Atlas.doLayout: Wielkosc atlasu jest za mala (jest 0, max 512)"));
    EXPECT_EQ(nullptr, atlas.getRoot());

    // A default atlas has sizes 0 as well.
    Atlas unset;
    ASSERT_TRUE(unset.addImage(bitmap("b", 1, 1, 2)));
    EXPECT_FALSE(unset.finalize());
}

TEST_F(AtlasTest, AddImageRefusesNullAndIgnoresASecondOfAName)
{
    Atlas atlas;
    ASSERT_TRUE(atlas.init(16, 64));
    LogCapture log(31);
    // A null handle is refused with an error and a debug line.
    EXPECT_FALSE(atlas.addImage(BitmapPtr()));
    EXPECT_EQ(
        (Lines { "ERR: Atlas.addImage: Pusty rysunek", "DBG: Atlas.addImage: null bptr" }), log.messages());

    BitmapPtr first = bitmap("a", 4, 4, 1);
    log.clear();
    EXPECT_TRUE(atlas.addImage(first));
    EXPECT_TRUE(log.messages().empty());
    // The same file again is the same name.
    BitmapPtr again(first->getName());
    EXPECT_TRUE(atlas.addImage(again));
    EXPECT_EQ((Lines { "WARN: Atlas.addImage: Rysunek \"" + first->getName() + "\" juz jest w atlasie" }),
        log.messages());

    ASSERT_TRUE(atlas.doLayout());
    EXPECT_EQ(1u, atlas.getPlacements().size());
}

TEST_F(AtlasTest, LayoutPlacesTheBitmapsAndGivesTheirRectangles)
{
    Atlas atlas;
    ASSERT_TRUE(atlas.init(64, 256));
    std::vector<BitmapPtr> added;
    for (int i = 0; i < 4; ++i) {
        added.push_back(bitmap("q" + std::to_string(i), 64, 64, uint8_t(i)));
        ASSERT_TRUE(atlas.addImage(added.back()));
    }
    LogCapture log(31);
    // Four 64 squares need a 128 side: one doubling from 64, with the quarters placed left to
    // right, then top to bottom.
    ASSERT_TRUE(atlas.doLayout());
    EXPECT_EQ((Lines {
                  "INFO: Atlas.doLayout: Ukladanie rysunkow w atlasie",
                  "DBG: Atlas.doLayout: [bitmaps 4][min 64][max 256]",
                  "WARN: Atlas.doLayout: Atlas za maly, powiekszanie z 64 do 128 (max 256)",
                  "OK: Atlas.doLayout: Udalo sie rozlozyc rysunki w atlasie",
                  "DBG: Atlas.doLayout: Wielkosc 128, 128px",
              }),
        log.messages());
    EXPECT_EQ(128, atlas.getSize());
    const std::vector<Rect> corners { { 0, 0, 64, 64 }, { 64, 0, 64, 64 }, { 0, 64, 64, 64 },
        { 64, 64, 64, 64 } };
    EXPECT_EQ(corners, rectsOf(atlas.getPlacements()));
    for (size_t i = 0; i < added.size(); ++i) {
        // Placements keep the adding order, and each node holds the bitmap placed in it.
        EXPECT_EQ(added[i], atlas.getPlacements()[i]->bitmap);
        Rect r { -1, -1, -1, -1 };
        ASSERT_TRUE(atlas.getRect(added[i]->getName(), r.x, r.y, r.w, r.h));
        EXPECT_EQ(corners[i], r);
    }
    Rect untouched { 7, 7, 7, 7 };
    // An unknown name returns false and leaves the output values as they were, 7 each.
    EXPECT_FALSE(atlas.getRect("nothing", untouched.x, untouched.y, untouched.w, untouched.h));
    EXPECT_EQ((Rect { 7, 7, 7, 7 }), untouched);

    // A second layout starts where the first one ended.
    log.clear();
    // The second layout starts from the current side, 128, so it fits without a doubling warning.
    ASSERT_TRUE(atlas.doLayout());
    EXPECT_EQ((Lines {
                  "WARN: Atlas.doLayout: Ponowne rozkladanie rysunkow",
                  "INFO: Atlas.doLayout: Ukladanie rysunkow w atlasie",
                  "DBG: Atlas.doLayout: [bitmaps 4][min 64][max 256]",
                  "OK: Atlas.doLayout: Udalo sie rozlozyc rysunki w atlasie",
                  "DBG: Atlas.doLayout: Wielkosc 128, 128px",
              }),
        log.messages());
}

TEST_F(AtlasTest, AFailedLayoutLeavesTheBitmapsWithoutATree)
{
    Atlas atlas;
    ASSERT_TRUE(atlas.init(16, 32));
    BitmapPtr big = bitmap("big", 40, 1, 1);
    ASSERT_TRUE(atlas.addImage(big));
    LogCapture log(31);
    // A width of 40 with a maximum of 32: 16 doubles to 32, then to 64, which is above 32. The
    // side is left at 32.
    EXPECT_FALSE(atlas.doLayout());
    EXPECT_TRUE(log.has("ERR: Atlas.doLayout: Przekroczono maksymalna wielkosc atlasu (jest 64, max 32)"));
    EXPECT_EQ(nullptr, atlas.getRoot());
    EXPECT_TRUE(atlas.getPlacements().empty());
    Rect r {};
    EXPECT_FALSE(atlas.getRect(big->getName(), r.x, r.y, r.w, r.h));
    // The size stays at the largest side allowed, so trying again cannot
    // make an atlas above the maximum: the stages that need a layout fail.
    EXPECT_EQ(32, atlas.getSize());
    log.clear();
    // doBlit lays out again from 32, tries 64, and fails again. There is no canvas, and the count
    // of 3 is big plus the list and the map by name, with no tree.
    EXPECT_FALSE(atlas.doBlit());
    EXPECT_TRUE(log.has("WARN: Atlas.doLayout: Atlas za maly, powiekszanie z 32 do 64 (max 32)"));
    EXPECT_FALSE(atlas.finalize());
    EXPECT_EQ(32, atlas.getSize());
    EXPECT_FALSE(atlas.getCanvas());
    EXPECT_EQ(3, big->getRefCount());
}

TEST_F(AtlasTest, StagesWithoutBitmapsFail)
{
    Atlas atlas;
    ASSERT_TRUE(atlas.init(16, 64));
    LogCapture log(31);
    // With nothing added, each stage fails with an error, while finalize only warns and returns
    // false.
    EXPECT_FALSE(atlas.doLayout());
    EXPECT_FALSE(atlas.doBlit());
    EXPECT_FALSE(atlas.doImages());
    EXPECT_FALSE(atlas.finalize());
    EXPECT_EQ((Lines {
                  "ERR: Atlas.doLayout: Brak rysunkow w atlasie",
                  "ERR: Atlas.doBlit: Brak rysunkow w atlasie",
                  "ERR: Atlas.doImages: Brak rysunkow w atlasie",
                  "WARN: Atlas.finalize: Nie podano zadnych rysunkow do atlasu",
              }),
        log.messages());
}

TEST_F(AtlasTest, BlitCopiesEveryBitmapOntoABlankCanvas)
{
    Atlas atlas;
    ASSERT_TRUE(atlas.init(8, 64));
    // The tags are 10 × (i + 1), so the loop below can rebuild each expected bitmap from its
    // index.
    std::vector<BitmapPtr> added { bitmap("wide", 6, 3, 10), bitmap("tall", 2, 5, 20),
        bitmap("dot", 1, 1, 30) };
    for (const BitmapPtr& b : added)
        ASSERT_TRUE(atlas.addImage(b));

    // Without a layout the blit lays the bitmaps out first.
    LogCapture log(31);
    // doBlit finds no layout and runs doLayout first. The blit's own lines come last.
    ASSERT_TRUE(atlas.doBlit());
    const Lines lines = atlasLines(log);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ("WARN: Atlas.doBlit: Rysunki nie zostaly rozlozone, wywolywanie doLayout", lines[0]);
    EXPECT_EQ("INFO: Atlas.doLayout: Ukladanie rysunkow w atlasie", lines[1]);
    EXPECT_EQ("INFO: Atlas.doBlit: Wpisywanie rysunkow do atlasu...", lines[lines.size() - 2]);
    EXPECT_EQ("OK: Atlas.doBlit: Rysunki wpisane do atlasu", lines.back());
    // The canvas is requested from BitmapManager at the layout side, 8 x 8, and carries a
    // generated name rather than a path.
    EXPECT_TRUE(log.has("INFO: BitmapManager.get: Generowanie bitmapy 8, 8px"));

    const BitmapPtr& canvas = atlas.getCanvas();
    ASSERT_TRUE(canvas);
    EXPECT_EQ("<bitmap 8,8px>", canvas->getName());
    const SDL_Surface* surface = canvas->getSurface();
    std::vector<bool> covered(64, false);
    for (size_t i = 0; i < added.size(); ++i) {
        const Atlas::Node* node = atlas.getPlacements()[i];
        EXPECT_EQ(pixels(added[i]->getWidth(), added[i]->getHeight(), uint8_t(10 * (i + 1))),
            area(surface, node->x, node->y, node->w, node->h));
        for (int y = node->y; y < node->y + node->h; ++y)
            for (int x = node->x; x < node->x + node->w; ++x)
                covered[y * 8 + x] = true;
    }
    // Everything else stays transparent black.
    for (int p = 0; p < 64; ++p) {
        if (!covered[p]) {
            // Pixels outside every placement must be zero in all four channels.
            EXPECT_EQ((std::vector<uint8_t> { 0, 0, 0, 0 }), area(surface, p % 8, p / 8, 1, 1)) << p;
        }
    }

    log.clear();
    // A second blit on an existing canvas only warns and copies again.
    ASSERT_TRUE(atlas.doBlit());
    EXPECT_EQ("WARN: Atlas.doBlit: Ponowne wpisywanie rysunkow", atlasLines(log).at(0));
}

TEST_F(AtlasTest, ABitmapAddedAfterTheLayoutIsLaidOutBeforeTheBlit)
{
    Atlas atlas;
    // The first 4x4 bitmap fills the 4 square. A second one added after the blit marks the layout
    // stale, so the next blit lays out again and the side grows to 8.
    ASSERT_TRUE(atlas.init(4, 16));
    ASSERT_TRUE(atlas.addImage(bitmap("a", 4, 4, 1)));
    ASSERT_TRUE(atlas.doBlit());
    BitmapPtr late = bitmap("late", 4, 4, 2);
    ASSERT_TRUE(atlas.addImage(late));
    LogCapture log(31);
    ASSERT_TRUE(atlas.doBlit());
    const Lines lines = atlasLines(log);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("WARN: Atlas.doBlit: Rysunki nie zostaly rozlozone, wywolywanie doLayout", lines[0]);
    EXPECT_EQ("WARN: Atlas.doLayout: Ponowne rozkladanie rysunkow", lines[1]);
    ASSERT_EQ(2u, atlas.getPlacements().size());
    const Atlas::Node* node = atlas.getPlacements()[1];
    EXPECT_EQ(late, node->bitmap);
    EXPECT_EQ(8, atlas.getCanvas()->getWidth());
    EXPECT_EQ(pixels(4, 4, 2), area(atlas.getCanvas()->getSurface(), node->x, node->y, 4, 4));
}

TEST_F(AtlasTest, ACanvasTooLargeForItsByteCountIsRefused)
{
    // The layout itself is only a tree; the canvas would be 4 GiB.
    Atlas atlas;
    // 32768 × 32768 × 4 bytes is 2^32, so the layout, which is only a tree, succeeds, while the
    // blit refuses to make the canvas.
    ASSERT_TRUE(atlas.init(1 << 15, 1 << 15));
    ASSERT_TRUE(atlas.addImage(bitmap("a", 1, 1, 1)));
    ASSERT_TRUE(atlas.doLayout());
    LogCapture log(31);
    EXPECT_FALSE(atlas.doBlit());
    EXPECT_EQ((Lines {
                  "INFO: Atlas.doBlit: Wpisywanie rysunkow do atlasu...",
                  "ERR: Atlas.doBlit: Atlas jest za duzy na bitmape (32768, 32768px)",
              }),
        log.messages());
    EXPECT_FALSE(atlas.getCanvas());
}

TEST_F(AtlasTest, AFailedCopyFailsTheBlit)
{
    Atlas atlas;
    ASSERT_TRUE(atlas.init(4, 4));
    BitmapPtr a = bitmap("a", 2, 2, 1);
    ASSERT_TRUE(atlas.addImage(a));
    ASSERT_TRUE(atlas.doLayout());
    // SDL refuses to copy from a locked surface.
    ASSERT_EQ(0, SDL_LockSurface(a->getSurface()));
    LogCapture log(31);
    EXPECT_FALSE(atlas.doBlit());
    SDL_UnlockSurface(a->getSurface());
    EXPECT_TRUE(log.has("ERR: Atlas.doBlit: Nie udalo sie wpisac rysunku \"" + a->getName() + "\""));
    EXPECT_FALSE(atlas.getCanvas());
}

TEST_F(AtlasTest, SaveWritesTheCanvasOnceThereIsOne)
{
    Atlas atlas;
    ASSERT_TRUE(atlas.init(4, 4));
    ASSERT_TRUE(atlas.addImage(bitmap("a", 2, 2, 77)));
    const std::string path = dir.file("atlas.tga");

    // Nothing to write before the blit.
    ASSERT_TRUE(atlas.doLayout());
    // Without a canvas save returns false and does not create the file.
    EXPECT_FALSE(atlas.save(path));
    EXPECT_FALSE(std::ifstream(path).good());

    ASSERT_TRUE(atlas.doBlit());
    ASSERT_TRUE(atlas.save(path));
    int w = 0, h = 0, channels = 0;
    unsigned char* data = SOIL_load_image(path.c_str(), &w, &h, &channels, SOIL_LOAD_RGBA);
    ASSERT_NE(nullptr, data);
    const std::vector<uint8_t> saved(data, data + w * h * 4);
    SOIL_free_image_data(data);
    EXPECT_EQ(4, w);
    EXPECT_EQ(4, h);
    // The file read back as RGBA must match the canvas pixels row for row.
    EXPECT_EQ(area(atlas.getCanvas()->getSurface(), 0, 0, 4, 4), saved);

    // A file that cannot be written is a failure.
    EXPECT_FALSE(atlas.save(dir.file("missing/atlas.tga")));
}

TEST_F(AtlasTest, ClearDropsEverythingButTheLimits)
{
    Atlas atlas;
    ASSERT_TRUE(atlas.init(4, 8));
    BitmapPtr a = bitmap("a", 8, 8, 1);
    ASSERT_TRUE(atlas.addImage(a));
    ASSERT_TRUE(atlas.doBlit());
    // Held by the list, the map by name and the tree.
    EXPECT_EQ(4, a->getRefCount());
    atlas.clear();
    EXPECT_EQ(1, a->getRefCount());
    EXPECT_EQ(nullptr, atlas.getRoot());
    EXPECT_TRUE(atlas.getPlacements().empty());
    EXPECT_FALSE(atlas.getCanvas());
    // The layout had doubled 4 to 8, and clear keeps that side along with the limits.
    EXPECT_EQ(8, atlas.getSize());
    EXPECT_EQ(4, atlas.getMinSize());
    EXPECT_EQ(8, atlas.getMaxSize());
    EXPECT_FALSE(atlas.save(dir.file("x.tga")));
    // Only init brings the size back.
    ASSERT_TRUE(atlas.init(4, 8));
    // init sets the side back to the minimum, 4.
    EXPECT_EQ(4, atlas.getSize());
}

} // namespace
