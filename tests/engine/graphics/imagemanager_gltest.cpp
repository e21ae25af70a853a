/*
 * Tests ImageManager with a live GL context over a 3x2 RGBA PNG that SetUp writes into a temporary
 * directory. The fixture records how many images, textures and bitmaps the three managers hold
 * before each test, and TearDown requires the same counts afterwards, so every local pointer must
 * release what it took. Each test reads the log lines of one sequence of calls and checks which
 * calls share an image or texture. Images loaded by path and named rectangles are shared by name;
 * unnamed rectangles, whole-texture images and textures made from bitmaps are new on every call.
 */
#include "engine/graphics/imagemanager.h"

#include "engine/graphics/bitmapmanager.h"
#include "engine/render/texturemanager.h"
#include "support/glfixture.h"
#include "support/logcapture.h"
#include "support/pngwriter.h"
#include "support/tempdir.h"

#include <string>
#include <vector>

using Engine::Graphics::BitmapManager;
using Engine::Graphics::BitmapPtr;
using Engine::Graphics::Image;
using Engine::Graphics::ImageManager;
using Engine::Graphics::ImagePtr;
using Engine::Render::TextureManager;
using Engine::Render::TexturePtr;
using Lines = std::vector<std::string>;

namespace {

// Value type so EXPECT_EQ can compare and print a whole rectangle in one check; operator== is what
// EXPECT_EQ needs.
struct Rect {
    int x, y, width, height;
    bool operator==(const Rect& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// An image's rectangle inside its texture, in the order Rect declares its fields.
Rect rectOf(const Image& image)
{
    return { image.getX(), image.getY(), image.getWidth(), image.getHeight() };
}

class ImageManagerTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // 3x2 RGBA takes 3 * 2 * 4 = 24 bytes, all set to 90; an empty path means the write
        // failed, and the ASSERT then stops the test.
        path = dir.write("sheet.png", PngWriter::encode(3, 2, PngWriter::RGBA, std::vector<uint8_t>(24, 90)));
        ASSERT_FALSE(path.empty());
        // Counted after GLTest::SetUp, so whatever the context already holds becomes the baseline
        // that TearDown checks against.
        images = ImageManager::getInstance().getAll().size();
        textures = TextureManager::getInstance().getAll().size();
        bitmaps = BitmapManager::getInstance().getAll().size();
    }
    // Whatever a test makes is gone by its end; the renderer keeps its own.
    void TearDown() override
    {
        // The test body's locals are destroyed before TearDown runs, so any count above the
        // baseline means a test leaked an image, texture or bitmap.
        EXPECT_EQ(images, ImageManager::getInstance().getAll().size());
        EXPECT_EQ(textures, TextureManager::getInstance().getAll().size());
        EXPECT_EQ(bitmaps, BitmapManager::getInstance().getAll().size());
    }

    static ImageManager& manager() { return ImageManager::getInstance(); }

    TempDir dir;
    std::string path;
    size_t images = 0;
    size_t textures = 0;
    size_t bitmaps = 0;
};

TEST_F(ImageManagerTest, AFileAskedTwiceIsOneImageOverItsWholeTexture)
{
    // log.messages() returns the lines captured since the capture began or since the last
    // log.clear().
    LogCapture log(31);
    // Building an ImagePtr from a path goes through ImageManager.get, which in turn asks
    // TextureManager for the file, as the first three lines show.
    ImagePtr image(path);
    ASSERT_TRUE(image);
    const Lines lines = log.messages();
    // Lines may come between the texture load and the final OK line, so only the first three and
    // the last are checked.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ("INFO: ImageManager.get: Wczytywanie \"" + path + "\"", lines[0]);
    EXPECT_EQ("DBG: ImageManager.get: Zaalokowano pamiec", lines[1]);
    EXPECT_EQ("INFO: TextureManager.get: Wczytywanie \"" + path + "\"", lines[2]);
    EXPECT_EQ("OK: ImageManager.get: Wczytano \"" + path + "\"", lines.back());

    EXPECT_EQ((Rect { 0, 0, 3, 2 }), rectOf(*image));
    const TexturePtr& texture = image->getTexture();
    ASSERT_TRUE(texture);
    // One reference: the image is the texture's only holder, because the test takes it only by
    // const reference.
    EXPECT_EQ(1, texture->getRefCount());
    const GLuint id = texture->getId();

    log.clear();
    // A second get by the same path returns the same image, adds no texture, logs nothing and
    // raises the image's count to 2.
    ImagePtr again = manager().get(path);
    EXPECT_EQ(image, again);
    EXPECT_EQ(2, image->getRefCount());
    EXPECT_EQ(textures + 1, TextureManager::getInstance().getAll().size());
    EXPECT_TRUE(log.messages().empty());

    // While two references remain, free only logs that the image is kept, so both pointers stay
    // valid.
    manager().free(image.get(), true);
    EXPECT_EQ((Lines { "DBG: ImageManager.free: Rysunek z tekstury \"" + path
                  + "\" ma 2 referencji, nie jest kasowany" }),
        log.messages());

    // The last image over the texture takes the texture with it.
    image.reset();
    // The log is cleared after image.reset(), so only the lines of the last release are checked:
    // the named image, its image entry, the texture's name entry and the GL texture are deleted in
    // that order.
    log.clear();
    again.reset();
    EXPECT_EQ(
        (Lines { "DBG: ImageManager.free: Kasowanie nazwanego rysunku \"" + path + "\"",
            "DBG: ImageManager.free: Kasowanie rysunku z tekstury \"" + path + "\"",
            "DBG: TextureManager.free: Kasowanie nazwanego rysunku \"" + path + "\"",
            "DBG: TextureManager.free: Kasowanie \"" + path + "\" [GLid: " + std::to_string(id) + "]" }),
        log.messages());
    // The GL name from before the release no longer names a texture.
    EXPECT_FALSE(glIsTexture(id));
}

TEST_F(ImageManagerTest, UnnamedRectanglesAreNeverShared)
{
    // The test's own reference to the texture, separate from any image over it.
    TexturePtr texture(path);
    ASSERT_TRUE(texture);
    LogCapture log(31);
    // An empty name gives an unnamed rectangle, which is never looked up again.
    ImagePtr a = manager().get(texture, 1, 0, 2, 1, "");
    // Nothing checks a rectangle against its texture.
    ImagePtr b = manager().get(texture, 5, 5, 10, 10, "");
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NE(a, b);
    EXPECT_EQ((Rect { 1, 0, 2, 1 }), rectOf(*a));
    EXPECT_EQ((Rect { 5, 5, 10, 10 }), rectOf(*b));
    EXPECT_EQ(texture, a->getTexture());
    // Three references: the local TexturePtr, a and b.
    EXPECT_EQ(3, texture->getRefCount());
    // Unnamed rectangles are never added to the by-name table.
    EXPECT_EQ(0u, manager().getNamedCount());
    const Lines one { "INFO: ImageManager.get: Wczytywanie rysunku z tekstury \"" + path + "\"",
        "DBG: ImageManager.get: Zaalokowano pamiec",
        "OK: ImageManager.get: Wczytano rysunek z tekstury \"" + path + "\"" };
    // Each unnamed get logs the same three lines, so the expected log is that sequence twice.
    Lines both = one;
    both.insert(both.end(), one.begin(), one.end());
    EXPECT_EQ(both, log.messages());

    a.reset();
    b.reset();
    // Releasing both images leaves only the local reference.
    EXPECT_EQ(1, texture->getRefCount());
}

TEST_F(ImageManagerTest, ANamedRectangleIsSharedWhateverIsAskedAgain)
{
    TexturePtr texture(path);
    BitmapPtr canvas = BitmapManager::getInstance().get(8, 8);
    // A texture made from an 8x8 bitmap; its name in the log, "<bitmap 8,8px>", comes from the
    // bitmap's size.
    TexturePtr other = TextureManager::getInstance().get(*canvas);
    LogCapture log(31);
    ImagePtr first = manager().get(texture, 0, 0, 1, 1, "frame");
    ASSERT_TRUE(first);
    EXPECT_EQ((Lines { "INFO: ImageManager.get: Wczytywanie rysunku \"frame\" z tekstury \"" + path + "\"",
                  "DBG: ImageManager.get: Zaalokowano pamiec",
                  "OK: ImageManager.get: Wczytano rysunek \"frame\" z tekstury \"" + path + "\"" }),
        log.messages());

    // The tail compares the asked size with the found image's texture (3 x 2).
    struct Case {
        // Points at one of the two local textures, so a case can ask with a texture other than the
        // one the image was made from.
        const TexturePtr* asked;
        int width, height;
        std::string line;
    } cases[] = {
        { &texture, 2, 2, "z tekstury \"" + path + "\" juz zostal wczytany i jest czescia atlasu" },
        { &texture, 3, 1, "z tekstury \"" + path + "\" juz zostal wczytany i jest czescia atlasu" },
        { &texture, 3, 2, "z tekstury \"" + path + "\" juz zostal wczytany , ale nie jest czescia atlasu" },
        { &other, 8, 8, "z tekstury \"<bitmap 8,8px>\" juz zostal wczytany , ale nie jest czescia atlasu" },
    };
    // Each case asks for "frame" again with a new origin, size and perhaps texture; the first
    // image comes back with its 1x1 rectangle at the origin unchanged. The debug line names the
    // texture that was asked. Sizes 2x2 and 3x1 get the first tail, and sizes 3x2 and 8x8 get the
    // second.
    for (const Case& c : cases) {
        log.clear();
        ImagePtr again = manager().get(*c.asked, 2, 2, c.width, c.height, "frame");
        EXPECT_EQ(first, again);
        EXPECT_EQ((Rect { 0, 0, 1, 1 }), rectOf(*again));
        EXPECT_EQ((Lines { "DBG: ImageManager.get: Rysunek \"frame\" " + c.line }), log.messages());
    }
    // All four repeated requests together added no image beyond the first.
    EXPECT_EQ(images + 1, manager().getAll().size());
}

TEST_F(ImageManagerTest, BitmapVariantsMakeANewTextureEachTime)
{
    // A 4x2 bitmap, which the log names "<bitmap 4,2px>".
    BitmapPtr bitmap = BitmapManager::getInstance().get(4, 2);
    const std::string name = "<bitmap 4,2px>";
    LogCapture log(31);
    ImagePtr piece = manager().get(bitmap, 1, 1, 2, 1, "atlas/x");
    ASSERT_TRUE(piece);
    Lines lines = log.messages();
    // Five lines; the fourth comes from making the texture and is not checked.
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ("INFO: ImageManager.get: Wczytywanie rysunku \"atlas/x\" z bitmapy \"" + name + "\"", lines[0]);
    EXPECT_EQ("DBG: ImageManager.get: Zaalokowano pamiec", lines[1]);
    EXPECT_EQ("INFO: TextureManager.get: Wczytywanie z surface", lines[2]);
    EXPECT_EQ("OK: ImageManager.get: Wczytano rysunek \"atlas/x\" z bitmapy \"" + name + "\"", lines[4]);
    EXPECT_EQ((Rect { 1, 1, 2, 1 }), rectOf(*piece));
    // The texture made from a bitmap takes the bitmap's name.
    EXPECT_EQ(name, piece->getTexture()->getName());

    log.clear();
    // Same name with another rectangle returns piece. 4x2 is the bitmap's full size, so the line
    // has the second tail.
    ImagePtr same = manager().get(bitmap, 0, 0, 4, 2, "atlas/x");
    EXPECT_EQ(piece, same);
    EXPECT_EQ((Lines { "DBG: ImageManager.get: Rysunek \"atlas/x\" z bitmapy \"" + name
                  + "\" juz zostal wczytany , ale nie jest czescia atlasu" }),
        log.messages());

    log.clear();
    ImagePtr unnamed = manager().get(bitmap, 0, 0, 1, 1, "");
    ASSERT_TRUE(unnamed);
    // An unnamed rectangle from the same bitmap gets a texture of its own.
    EXPECT_NE(piece->getTexture(), unnamed->getTexture());
    lines = log.messages();
    EXPECT_EQ("INFO: ImageManager.get: Wczytywanie rysunku \"\" z bitmapy \"" + name + "\"", lines.front());
    // The start line shows the empty name in quotes, and the OK line leaves it out.
    EXPECT_EQ("OK: ImageManager.get: Wczytano rysunek z bitmapy \"" + name + "\"", lines.back());

    log.clear();
    ImagePtr whole = manager().get(bitmap);
    ASSERT_TRUE(whole);
    EXPECT_EQ((Rect { 0, 0, 4, 2 }), rectOf(*whole));
    lines = log.messages();
    EXPECT_EQ("INFO: ImageManager.get: Wczytywanie rysunku z bitmapy \"" + name + "\"", lines.front());
    EXPECT_EQ("OK: ImageManager.get: Wczytano \"" + name + "\"", lines.back());
    // Three new textures, one each for piece, unnamed and whole.
    EXPECT_EQ(textures + 3, TextureManager::getInstance().getAll().size());
    // Only "atlas/x" is registered by name.
    EXPECT_EQ(1u, manager().getNamedCount());
}

TEST_F(ImageManagerTest, TheWholeOfATextureIsANewImageEachTime)
{
    TexturePtr texture(path);
    LogCapture log(31);
    ImagePtr a = manager().get(texture);
    ImagePtr b = manager().get(texture);
    ASSERT_TRUE(a);
    // Two calls for the whole texture give two images.
    EXPECT_NE(a, b);
    EXPECT_EQ((Rect { 0, 0, 3, 2 }), rectOf(*a));
    const Lines lines = log.messages();
    // Six lines, three per call; the OK line names only the texture's path.
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ("INFO: ImageManager.get: Wczytywanie rysunku z tekstury \"" + path + "\"", lines[0]);
    EXPECT_EQ("DBG: ImageManager.get: Zaalokowano pamiec", lines[1]);
    EXPECT_EQ("OK: ImageManager.get: Wczytano \"" + path + "\"", lines[2]);
    // The local reference plus one for each of a and b.
    EXPECT_EQ(3, texture->getRefCount());
}

TEST_F(ImageManagerTest, FailuresGiveNullAndListNothing)
{
    // A path in the temporary directory to which nothing was written.
    const std::string missing = dir.file("missing.png");
    LogCapture log(31);
    EXPECT_FALSE(ImagePtr(missing));
    Lines lines = log.messages();
    EXPECT_EQ("INFO: ImageManager.get: Wczytywanie \"" + missing + "\"", lines.front());
    EXPECT_EQ("ERR: TextureManager.get: Nie udalo sie wczytac grafiki \"" + missing + "\"",
        lines[lines.size() - 2]);
    EXPECT_EQ("ERR: ImageManager.get: Nie udalo sie wczytac tekstury \"" + missing + "\"", lines.back());
    // A failed load leaves no entry to find under the path.
    EXPECT_EQ(nullptr, manager().find(missing));

    log.clear();
    // A null texture or bitmap logs only the error line, naming the requested image, with no start
    // line.
    EXPECT_FALSE(manager().get(TexturePtr(), 0, 0, 1, 1, "piece"));
    EXPECT_FALSE(manager().get(BitmapPtr(), 0, 0, 1, 1, "piece"));
    EXPECT_EQ((Lines { "ERR: ImageManager.get: Nie udalo sie wczytac tekstury \"piece\"",
                  "ERR: ImageManager.get: Nie udalo sie wczytac tekstury \"piece\"" }),
        log.messages());

    TexturePtr texture(path);
    log.clear();
    // After failAllocations(1), the next get logs its start line and then an allocation error in
    // place of the allocated line.
    ImageManager::failAllocations(1);
    EXPECT_FALSE(manager().get(texture, 0, 0, 1, 1, "piece"));
    EXPECT_EQ((Lines { "INFO: ImageManager.get: Wczytywanie rysunku \"piece\" z tekstury \"" + path + "\"",
                  "ERR: ImageManager.get: Nie udalo sie zajac miejsca na rysunek" }),
        log.messages());
    // The failed request releases its hold on the texture and adds no image.
    EXPECT_EQ(1, texture->getRefCount());
    EXPECT_EQ(images, manager().getAll().size());
}

} // namespace
