/*
 * Runs Atlas through its GL stage in a live context: finalize lays the bitmaps out, blits them
 * onto a canvas, and makes one texture plus one image per bitmap. The fixture counts the image,
 * texture and bitmap managers' objects in SetUp, and after dropping its own bitmaps in TearDown
 * expects the same counts, so everything an atlas creates must go with it. addThree gives a known
 * 32-pixel layout (threeRects). texels reads the texture back, area cuts out one rectangle, and
 * the result is compared with pixels. Other tests check ordering, closing, save and allocation
 * failures.
 */
#include "engine/graphics/atlas.h"

#include "engine/graphics/bitmapmanager.h"
#include "engine/graphics/imagemanager.h"
#include "engine/render/texturemanager.h"
#include "support/glfixture.h"
#include "support/logcapture.h"
#include "support/pngwriter.h"
#include "support/tempdir.h"
#include "tests/engine/graphics/atlasexpect.h"

#include <SOIL/SOIL.h>

#include <string>
#include <vector>

using atlastest::atlasLines;
using atlastest::Lines;
using atlastest::Rect;
using Engine::Graphics::Atlas;
using Engine::Graphics::BitmapManager;
using Engine::Graphics::BitmapPtr;
using Engine::Graphics::Image;
using Engine::Graphics::ImageManager;
using Engine::Graphics::ImagePtr;
using Engine::Render::TextureManager;
using Engine::Render::TexturePtr;

namespace {

Rect rectOf(const Image& image)
{
    return { image.getX(), image.getY(), image.getWidth(), image.getHeight() };
}

// Level 0 of the texture, rows from the top, tightly packed RGBA.
std::vector<uint8_t> texels(const TexturePtr& texture)
{
    // Saves the current binding and restores it after the readback, so the test does not disturb
    // the binding other code relies on.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // The cast makes width × height × 4 a size_t product, so a large texture cannot overflow int.
    std::vector<uint8_t> out(static_cast<size_t>(texture->getWidth()) * texture->getHeight() * 4);
    glBindTexture(GL_TEXTURE_2D, texture->getId());
    // With GL's default pack alignment of 4, RGBA rows of 4-byte pixels carry no padding, so the
    // buffer matches width × height × 4.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return out;
}

// side is the row length in pixels, and each row contributes w × 4 bytes starting at (y × side +
// x) × 4. For { 20, 0, 5, 5 } in a 32 square, row 0 starts at byte 80.
std::vector<uint8_t> area(const std::vector<uint8_t>& all, int side, const Rect& r)
{
    std::vector<uint8_t> out;
    for (int y = r.y; y < r.y + r.h; ++y)
        out.insert(out.end(), all.begin() + (y * side + r.x) * 4, all.begin() + (y * side + r.x + r.w) * 4);
    return out;
}

class AtlasGLTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        images = ImageManager::getInstance().getAll().size();
        textures = TextureManager::getInstance().getAll().size();
        bitmaps = BitmapManager::getInstance().getAll().size();
    }
    // Whatever a test makes is gone by its end; the renderer keeps its own.
    void TearDown() override
    {
        // The fixture's own handles are released first, so the bitmap count can go back to what
        // SetUp saw.
        added.clear();
        EXPECT_EQ(images, ImageManager::getInstance().getAll().size());
        EXPECT_EQ(textures, TextureManager::getInstance().getAll().size());
        EXPECT_EQ(bitmaps, BitmapManager::getInstance().getAll().size());
    }

    // Opaque pixels telling their bitmap and position.
    static std::vector<uint8_t> pixels(int w, int h, uint8_t tag)
    {
        std::vector<uint8_t> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.insert(out.end(), { tag, uint8_t(x * 11), uint8_t(y * 13), 255 });
        return out;
    }

    BitmapPtr bitmap(const std::string& name, int w, int h, uint8_t tag)
    {
        const std::string path
            = dir.write(name + ".png", PngWriter::encode(w, h, PngWriter::RGBA, pixels(w, h, tag)));
        EXPECT_FALSE(path.empty());
        return BitmapPtr(path);
    }

    // Three bitmaps that need one doubling from 16: laid out at (0, 0),
    // (0, 10) and (20, 0) of a 32-pixel square.
    void addThree(Atlas& atlas)
    {
        // The 20-pixel side of "wide" exceeds 16, so the layout must double once, to 32, within
        // the maximum of 64.
        ASSERT_TRUE(atlas.init(16, 64));
        added = { bitmap("wide", 20, 10, 40), bitmap("tall", 10, 20, 80), bitmap("small", 5, 5, 120) };
        for (const BitmapPtr& b : added)
            ASSERT_TRUE(atlas.addImage(b));
    }
    // "wide" takes the top-left corner, "tall" goes below it at y 10, and "small" goes to the
    // right of "wide" at x 20. All three lie within 32.
    const std::vector<Rect> threeRects { { 0, 0, 20, 10 }, { 0, 10, 10, 20 }, { 20, 0, 5, 5 } };
    const std::vector<uint8_t> threeTags { 40, 80, 120 };

    TempDir dir;
    std::vector<BitmapPtr> added;
    size_t images = 0;
    size_t textures = 0;
    size_t bitmaps = 0;
};

TEST_F(AtlasGLTest, FinalizeMakesOneTextureHoldingEveryBitmapInItsRectangle)
{
    GLuint id = 0;
    {
        Atlas atlas;
        addThree(atlas);
        // Mask 31 is 15 | 0x10, which lets all five levels through (see the log tests).
        LogCapture log(31);
        ASSERT_TRUE(atlas.finalize());
        EXPECT_EQ((Lines {
                      "INFO: Atlas.doLayout: Ukladanie rysunkow w atlasie",
                      "DBG: Atlas.doLayout: [bitmaps 3][min 16][max 64]",
                      "WARN: Atlas.doLayout: Atlas za maly, powiekszanie z 16 do 32 (max 64)",
                      "OK: Atlas.doLayout: Udalo sie rozlozyc rysunki w atlasie",
                      "DBG: Atlas.doLayout: Wielkosc 32, 32px",
                      "INFO: Atlas.doBlit: Wpisywanie rysunkow do atlasu...",
                      "OK: Atlas.doBlit: Rysunki wpisane do atlasu",
                      "INFO: Atlas.doImages: Generowanie tekstury...",
                      "OK: Atlas.doImages: Tekstura wygenerowana",
                      "DBG: Atlas.doImages: Kasowanie listy bitmap i zwalnianie canvasa",
                      "INFO: Atlas.doImages: Generowanie rysunkow...",
                      "DBG: Atlas.doImages: Kasowanie drzewa...",
                      "DBG: Atlas.doImages: Drzewo usuniete",
                      "OK: Atlas.finalize: Wygenerowano rysunki z atlasu",
                  }),
            atlasLines(log));
        EXPECT_TRUE(atlas.isClosed());

        const TexturePtr& texture = atlas.getTexture();
        ASSERT_TRUE(texture);
        EXPECT_EQ(32, texture->getWidth());
        EXPECT_EQ(32, texture->getHeight());
        id = texture->getId();
        const std::vector<uint8_t> all = texels(texture);
        // Marks every pixel that belongs to some image, so the loop after it can require all other
        // texels to be transparent black.
        std::vector<bool> covered(32 * 32, false);
        for (unsigned i = 0; i < added.size(); ++i) {
            SCOPED_TRACE(i);
            const std::string& name = added[i]->getName();
            // Images are indexed in the order the bitmaps were added.
            ImagePtr image = atlas.getImage(i);
            ASSERT_TRUE(image);
            EXPECT_EQ(texture, image->getTexture());
            EXPECT_EQ(threeRects[i], rectOf(*image));
            EXPECT_EQ(pixels(threeRects[i].w, threeRects[i].h, threeTags[i]), area(all, 32, threeRects[i]));
            // By name: the atlas, its rectangles and the image manager agree.
            EXPECT_EQ(image, atlas.getImage(name));
            Rect r {};
            ASSERT_TRUE(atlas.getRect(name, r.x, r.y, r.w, r.h));
            EXPECT_EQ(threeRects[i], r);
            // The image is registered in ImageManager under the bitmap's name, so a lookup by that
            // name gives the atlas's own image.
            EXPECT_EQ(image, ImagePtr(name));
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x)
                    covered[y * 32 + x] = true;
        }
        for (int p = 0; p < 32 * 32; ++p) {
            if (!covered[p]) {
                EXPECT_EQ((std::vector<uint8_t> { 0, 0, 0, 0 }), area(all, 32, { p % 32, p / 32, 1, 1 }))
                    << p;
            }
        }
        // There are only three images, so index 3 gives null.
        EXPECT_FALSE(atlas.getImage(3u));
        EXPECT_FALSE(atlas.getImage("nothing"));

        // The atlas let go of its bitmaps, canvas and tree.
        EXPECT_FALSE(atlas.getCanvas());
        EXPECT_EQ(nullptr, atlas.getRoot());
        for (const BitmapPtr& b : added)
            EXPECT_EQ(1, b->getRefCount());
    }
    // With the atlas gone, so are its images, their names and the texture.
    for (const BitmapPtr& b : added)
        EXPECT_EQ(nullptr, ImageManager::getInstance().find(b->getName()));
    // Once the atlas and its images are gone, the texture name has been deleted, and glIsTexture
    // reports false for it.
    EXPECT_FALSE(glIsTexture(id));
}

TEST_F(AtlasGLTest, ImagesRunTheStagesTheyNeed)
{
    Atlas atlas;
    addThree(atlas);
    LogCapture log(31);
    ASSERT_TRUE(atlas.doImages());
    const Lines lines = atlasLines(log);
    // doImages runs the missing stages itself. The five layout lines sit at indexes 1 to 5, so the
    // blit's warning comes at 6 and its first line at 7.
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ("WARN: Atlas.doImages: Rysunki nie zostaly rozlozone, rozkladanie...", lines[0]);
    EXPECT_EQ("INFO: Atlas.doLayout: Ukladanie rysunkow w atlasie", lines[1]);
    EXPECT_EQ("WARN: Atlas.doImages: Rysunki nie zostaly wpisane, wpisywanie...", lines[6]);
    EXPECT_EQ("INFO: Atlas.doBlit: Wpisywanie rysunkow do atlasu...", lines[7]);
    EXPECT_EQ("DBG: Atlas.doImages: Drzewo usuniete", lines.back());
    const std::vector<uint8_t> all = texels(atlas.getTexture());
    for (unsigned i = 0; i < added.size(); ++i)
        EXPECT_EQ(pixels(threeRects[i].w, threeRects[i].h, threeTags[i]), area(all, 32, threeRects[i])) << i;
}

TEST_F(AtlasGLTest, AClosedAtlasRefusesTheStages)
{
    Atlas atlas;
    addThree(atlas);
    ASSERT_TRUE(atlas.finalize());
    LogCapture log(31);
    // finalize on a closed atlas only reports that it is closed and returns true. The single
    // stages refuse with an error and return false.
    EXPECT_TRUE(atlas.finalize());
    EXPECT_FALSE(atlas.doLayout());
    EXPECT_FALSE(atlas.doBlit());
    EXPECT_FALSE(atlas.doImages());
    EXPECT_EQ((Lines {
                  "INFO: Atlas.finalize: Atlas zostal juz zamkniety",
                  "ERR: Atlas.doLayout: Atlas zostal zamkniety",
                  "ERR: Atlas.doBlit: Atlas zostal zamkniety",
                  "ERR: Atlas.doImages: Atlas zostal zamkniety",
              }),
        log.messages());

    // A bitmap added after closing is taken, then refused by the first stage.
    log.clear();
    BitmapPtr late = bitmap("late", 2, 2, 1);
    // addImage still takes a bitmap after closing, but the layout stage refuses, so the late
    // bitmap never gets an image or a registered name.
    EXPECT_TRUE(atlas.addImage(late));
    EXPECT_FALSE(atlas.finalize());
    EXPECT_EQ((Lines { "ERR: Atlas.doLayout: Atlas zostal zamkniety" }), atlasLines(log));
    EXPECT_FALSE(atlas.getImage(late->getName()));
    EXPECT_EQ(nullptr, ImageManager::getInstance().find(late->getName()));

    // init empties it again.
    ASSERT_TRUE(atlas.init(16, 64));
    EXPECT_FALSE(atlas.isClosed());
    EXPECT_FALSE(atlas.getTexture());
    for (const BitmapPtr& b : added)
        EXPECT_EQ(nullptr, ImageManager::getInstance().find(b->getName()));
}

TEST_F(AtlasGLTest, SaveWritesTheAtlasTextureOnceClosed)
{
    Atlas atlas;
    addThree(atlas);
    // Another texture's image already has the first bitmap's name: the atlas
    // shares it, but still saves its own texture.
    TexturePtr other = makeTexture(2, 2, std::vector<Rgba>(4, Rgba { 1, 2, 3, 255 }));
    // An image from another texture already holds the first bitmap's name. The atlas ends up
    // sharing that image for index 0, on the other texture.
    ImagePtr taken = ImageManager::getInstance().get(other, 0, 0, 2, 2, added[0]->getName());
    ASSERT_TRUE(atlas.finalize());
    EXPECT_EQ(taken, atlas.getImage(0u));
    EXPECT_EQ(other, atlas.getImage(0u)->getTexture());

    const std::string path = dir.file("atlas.tga");
    ASSERT_TRUE(atlas.save(path));
    int w = 0, h = 0, channels = 0;
    // SOIL_LOAD_RGBA forces four channels, so the file compares byte for byte with the texture
    // readback even though the atlas texture is what was written.
    unsigned char* data = SOIL_load_image(path.c_str(), &w, &h, &channels, SOIL_LOAD_RGBA);
    ASSERT_NE(nullptr, data);
    const std::vector<uint8_t> saved(data, data + w * h * 4);
    SOIL_free_image_data(data);
    EXPECT_EQ(32, w);
    EXPECT_EQ(32, h);
    EXPECT_EQ(texels(atlas.getTexture()), saved);

    // The "missing" directory does not exist, so the write fails and save reports false.
    EXPECT_FALSE(atlas.save(dir.file("missing/atlas.tga")));
}

TEST_F(AtlasGLTest, AFailedTextureOrImageFailsTheImages)
{
    {
        Atlas atlas;
        addThree(atlas);
        // The texture allocation fails once. finalize fails without closing and keeps bitmaps,
        // layout and canvas, so the second finalize can build the texture.
        TextureManager::failAllocations(1);
        LogCapture log(31);
        EXPECT_FALSE(atlas.finalize());
        EXPECT_TRUE(log.has("ERR: Atlas.doImages: Nie udalo sie wygenerowac tekstury"));
        EXPECT_FALSE(atlas.isClosed());
        // Bitmaps, layout and canvas are still there: trying again works.
        EXPECT_TRUE(atlas.getCanvas());
        EXPECT_TRUE(atlas.finalize());
        EXPECT_TRUE(atlas.isClosed());
    }
    {
        Atlas atlas;
        addThree(atlas);
        // Here the first image cannot be made. The test expects the bitmaps released even though
        // the atlas stays open, so only the layout answers afterwards, and finalize and save both
        // fail.
        ImageManager::failAllocations(1);
        LogCapture log(31);
        EXPECT_FALSE(atlas.finalize());
        EXPECT_TRUE(log.has("ERR: Atlas.doImages: Nie udalo sie utowrzyc rysunku \"" + added[0]->getName()
            + "\" z tekstury"));
        EXPECT_FALSE(atlas.isClosed());
        EXPECT_FALSE(atlas.getImage(0u));
        // The layout still answers for the rectangles.
        Rect r {};
        ASSERT_TRUE(atlas.getRect(added[1]->getName(), r.x, r.y, r.w, r.h));
        EXPECT_EQ(threeRects[1], r);
        // The bitmaps were let go, so there is nothing left to finalize.
        log.clear();
        EXPECT_FALSE(atlas.finalize());
        EXPECT_EQ((Lines { "WARN: Atlas.finalize: Nie podano zadnych rysunkow do atlasu" }), log.messages());
        EXPECT_FALSE(atlas.save(dir.file("nothing.tga")));
    }
}

} // namespace
