/*
 * Tests TextureManager against a live GL context. It covers loading PNG files into shared named
 * textures; making unnamed textures from bitmaps, SDL surfaces and existing GL names; replacing
 * pixels; freeing; and the failure paths. The fixture binds a sentinel texture on unit 0 through
 * the renderer and records how many textures, named textures and bitmaps exist; TearDown then
 * checks that the binding and both counts are back. Helpers read texels, sampling parameters and
 * the set of live GL names straight from GL, and each restores the unit-0 binding. Tests compare
 * these readings with the manager's results, and check captured log lines to pin down the order of
 * steps.
 */
#include "engine/render/texturemanager.h"

#include "engine/graphics/bitmapmanager.h"
#include "engine/render/opengl.h"
#include "engine/render/render.h"
#include "support/glfixture.h"
#include "support/logcapture.h"
#include "support/pngwriter.h"
#include "support/tempdir.h"

#include <SDL2/SDL.h>
#include <SOIL/SOIL.h>

#include <set>
#include <string>
#include <vector>

using Engine::Graphics::BitmapManager;
using Engine::Graphics::BitmapPtr;
using Engine::Render::TextureManager;
using Engine::Render::TexturePtr;
using Lines = std::vector<std::string>;

namespace {

// Sixteen bytes forming four RGBA texels of a 2x2 image. They are written as a PNG or copied into
// bitmaps, then compared with what glGetTexImage returns.
const std::vector<uint8_t> kQuad { 255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 64, 9, 8, 7, 0 };

GLint boundTexture()
{
    GLint id = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &id);
    return id;
}

std::vector<uint8_t> texels(GLuint id, int width, int height)
{
    // The binding is restored at the end because TearDown checks that unit 0 still holds the
    // sentinel.
    const GLint before = boundTexture();
    // Four bytes per texel for the GL_RGBA, GL_UNSIGNED_BYTE readback. The size_t cast keeps the
    // product out of int.
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(before));
    return out;
}

// The filter and wrap parameters of one texture, compared as a whole.
struct Sampling {
    GLint min, mag, wrapS, wrapT;
    bool operator==(const Sampling& o) const
    {
        return min == o.min && mag == o.mag && wrapS == o.wrapS && wrapT == o.wrapT;
    }
};

Sampling samplingOf(GLuint id)
{
    const GLint before = boundTexture();
    Sampling s {};
    glBindTexture(GL_TEXTURE_2D, id);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &s.min);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &s.mag);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s.wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &s.wrapT);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(before));
    return s;
}

// Sampling expected for textures loaded from files: linear minification, nearest magnification,
// repeat wrapping.
const Sampling kByFile { GL_LINEAR, GL_NEAREST, GL_REPEAT, GL_REPEAT };
// Sampling expected for textures made from bitmaps or from wrapped GL names.
const Sampling kNearest { GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT };

// Every GL texture name in use among the low names Mesa hands out.
std::set<GLuint> liveTextures()
{
    std::set<GLuint> live;
    // Probes every name below 2048 with glIsTexture. Comparing two such sets shows whether a
    // failed call left a texture behind.
    for (GLuint id = 1; id < 2048; ++id)
        if (glIsTexture(id))
            live.insert(id);
    return live;
}

// Matches the id suffix the manager writes in its log lines.
std::string idText(GLuint id) { return "[GLid: " + std::to_string(id) + "]"; }

// Each test starts with a texture of its own bound on unit 0 (through the
// renderer, so its cache agrees), and every operation of the manager must
// leave that binding as it found it. Whatever a test makes is gone by its
// end; the renderer keeps its own objects (the window icon) throughout.
class TextureManagerTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // The sentinel is a plain GL name. Binding it through render() keeps the renderer's
        // per-unit cache in step with GL.
        glGenTextures(1, &sentinel);
        render().bindTexture(0, sentinel);
        // Clears GL errors left by earlier work, so any error lines a test checks come only from
        // its own calls.
        Engine::Render::OpenGL::dropErrors();
        // These snapshots are compared in TearDown. named is also used by tests that must not add
        // a named entry.
        textures = TextureManager::getInstance().getAll().size();
        named = TextureManager::getInstance().getNamedCount();
        bitmaps = BitmapManager::getInstance().getAll().size();
    }
    void TearDown() override
    {
        // Checked before unbinding, since the unbind below changes the binding.
        EXPECT_EQ(static_cast<GLint>(sentinel), boundTexture());
        render().bindTexture(0, 0);
        glDeleteTextures(1, &sentinel);
        EXPECT_EQ(textures, TextureManager::getInstance().getAll().size());
        EXPECT_EQ(bitmaps, BitmapManager::getInstance().getAll().size());
    }

    static TextureManager& manager() { return TextureManager::getInstance(); }
    static Engine::Render::Render& render() { return *Engine::Render::Render::getInstance(); }

    // Returns the path of the written file, which tests then use as the texture name.
    std::string writePng(const std::string& name, int width, int height, const std::vector<uint8_t>& rgba)
    {
        return dir.write(name, PngWriter::encode(width, height, PngWriter::RGBA, rgba));
    }

    GLuint sentinel = 0;
    size_t textures = 0;
    size_t named = 0;
    size_t bitmaps = 0;
    TempDir dir;
};

TEST_F(TextureManagerTest, LoadsAFileOnceAndSharesIt)
{
    const std::string path = writePng("quad.png", 2, 2, kQuad);
    LogCapture log(31);
    TexturePtr texture(path);
    ASSERT_TRUE(texture);
    const GLuint id = texture->getId();
    ASSERT_NE(0u, id);

    Lines lines = log.messages();
    // Only some of the ten entries are checked; entries 3 to 5 come from bitmap loading and are
    // left open.
    ASSERT_EQ(10u, lines.size());
    EXPECT_EQ("INFO: TextureManager.get: Wczytywanie \"" + path + "\"", lines[0]);
    EXPECT_EQ("DBG: TextureManager.get: Zaalokowano pamiec", lines[1]);
    EXPECT_EQ("INFO: BitmapManager.get: Wczytywanie \"" + path + "\"", lines[2]);
    EXPECT_EQ("OK: BitmapManager.get: Wczytano \"" + path + "\"", lines[6]);
    EXPECT_EQ("DBG: TextureManager.get: Tekstura wygenerowana " + idText(id), lines[7]);
    EXPECT_EQ("OK: TextureManager.get: Wczytano \"" + path + "\" " + idText(id), lines[8]);
    // The bitmap goes as soon as its pixels are on the card.
    EXPECT_EQ("DBG: BitmapManager.free: Kasowanie bitmapy \"" + path + "\"", lines[9]);

    EXPECT_EQ(path, texture->getName());
    EXPECT_EQ(2, texture->getWidth());
    EXPECT_EQ(2, texture->getHeight());
    EXPECT_EQ(kQuad, texels(id, 2, 2));
    EXPECT_EQ(kByFile, samplingOf(id));

    log.clear();
    // A second request for the same path returns the cached record with no log lines and raises
    // its reference count to 2.
    TexturePtr again = manager().get(path);
    EXPECT_EQ(texture, again);
    EXPECT_EQ(2, texture->getRefCount());
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(TextureManagerTest, LastHandleDeletesTheGlTextureAndTheNextRequestUploadsAgain)
{
    const std::string path = writePng("quad.png", 2, 2, kQuad);
    TexturePtr texture(path);
    ASSERT_TRUE(texture);
    const GLuint id = texture->getId();
    TexturePtr second(texture);
    ASSERT_TRUE(glIsTexture(id));

    LogCapture log(31);
    // With two handles alive, free only logs that the record still has references and leaves the
    // GL texture in place.
    manager().free(texture.get(), true);
    texture.reset();
    EXPECT_EQ(
        (Lines { "DBG: TextureManager.free: Rysunek \"" + path + "\" ma 2 referencji, nie jest kasowany" }),
        log.messages());
    EXPECT_TRUE(glIsTexture(id));

    log.clear();
    // Dropping the last handle removes the named entry and then deletes the GL texture.
    second.reset();
    EXPECT_EQ((Lines { "DBG: TextureManager.free: Kasowanie nazwanego rysunku \"" + path + "\"",
                  "DBG: TextureManager.free: Kasowanie \"" + path + "\" " + idText(id) }),
        log.messages());
    EXPECT_FALSE(glIsTexture(id));
    EXPECT_EQ(nullptr, manager().find(path));

    log.clear();
    // The path is loaded and decoded again, since nothing of the old record remains.
    TexturePtr reloaded(path);
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(log.has("INFO: TextureManager.get: Wczytywanie \"" + path + "\""));
    EXPECT_TRUE(log.has("INFO: BitmapManager.get: Wczytywanie \"" + path + "\""));
    EXPECT_EQ(kQuad, texels(reloaded->getId(), 2, 2));
}

TEST_F(TextureManagerTest, TheRenderersUnitCacheForgetsADeletedTexture)
{
    TexturePtr texture(writePng("quad.png", 2, 2, kQuad));
    ASSERT_TRUE(texture);
    const GLuint id = texture->getId();
    // Binding on unit 3 puts the id in the renderer's cache for that unit before the texture is
    // deleted.
    render().bindTexture(3, id);
    texture.reset();
    ASSERT_FALSE(glIsTexture(id));

    // Only a cache that forgot the name calls GL for it again.
    render().bindTexture(3, id);
    // If the cache still held the id, the call would skip GL and the bound name would not equal
    // id.
    EXPECT_EQ(static_cast<GLint>(id), boundTexture());

    // Binding the deleted name brought it back into use in GL. So it is deleted again, the
    // renderer is told to forget it, and the sentinel is rebound on unit 0 for TearDown.
    render().bindTexture(3, 0);
    glDeleteTextures(1, &id);
    render().forgetTexture(id);
    render().bindTexture(0, sentinel);
}

TEST_F(TextureManagerTest, AMissingFileGivesNullAfterTheBitmapsLines)
{
    const std::string path = dir.file("none.png");
    // Two identical rounds show that a failed load leaves no cached record: the second try logs
    // the full bitmap path again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        LogCapture log(31);
        EXPECT_FALSE(TexturePtr(path));
        EXPECT_EQ((Lines { "INFO: TextureManager.get: Wczytywanie \"" + path + "\"",
                      "DBG: TextureManager.get: Zaalokowano pamiec",
                      "INFO: BitmapManager.get: Wczytywanie \"" + path + "\"",
                      "DBG: BitmapManager.get: Zaalokowano pamiec",
                      "ERR: BitmapManager.get: Nie udalo sie wczytac grafiki \"" + path + "\"",
                      "ERR: TextureManager.get: Nie udalo sie wczytac grafiki \"" + path + "\"" }),
            log.messages());
    }
}

TEST_F(TextureManagerTest, ABitmapMakesANewNearestTextureEachTime)
{
    // A fresh 2x2 bitmap filled with kQuad; the texture made from it must hold the same bytes.
    BitmapPtr bitmap = BitmapManager::getInstance().get(2, 2);
    std::copy(kQuad.begin(), kQuad.end(), static_cast<uint8_t*>(bitmap->getSurface()->pixels));
    LogCapture log(31);
    TexturePtr first = manager().get(*bitmap);
    TexturePtr second = manager().get(*bitmap);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // Surface textures are not cached. Two calls give two records, and the named count does not
    // change.
    EXPECT_NE(first, second);
    EXPECT_EQ((Lines { "INFO: TextureManager.get: Wczytywanie z surface",
                  "DBG: TextureManager.get(surface): Wczytano " + idText(first->getId()),
                  "INFO: TextureManager.get: Wczytywanie z surface",
                  "DBG: TextureManager.get(surface): Wczytano " + idText(second->getId()) }),
        log.messages());
    EXPECT_EQ("<bitmap 2,2px>", first->getName());
    EXPECT_EQ(named, manager().getNamedCount());
    EXPECT_EQ(kQuad, texels(first->getId(), 2, 2));
    EXPECT_EQ(kNearest, samplingOf(first->getId()));
}

TEST_F(TextureManagerTest, ASurfaceInAnotherChannelOrderIsUploadedAsRgba)
{
    // A 3x1 surface with BGR byte order. The readback shows the channels as RGB with alpha 255.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 1, 24, SDL_PIXELFORMAT_BGR24);
    ASSERT_NE(nullptr, surface);
    uint8_t* px = static_cast<uint8_t*>(surface->pixels);
    const uint8_t bgr[9] = { 3, 2, 1, 6, 5, 4, 9, 8, 7 };
    std::copy(bgr, bgr + 9, px);
    BitmapPtr bitmap = BitmapManager::getInstance().get(surface);
    TexturePtr texture = manager().get(*bitmap);
    ASSERT_TRUE(texture);
    EXPECT_EQ(
        (std::vector<uint8_t> { 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255 }), texels(texture->getId(), 3, 1));
}

TEST_F(TextureManagerTest, ARecordAroundAGlTextureOwnsIt)
{
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, kQuad.data());
    // Rebinding the sentinel directly through GL leaves unit 0 as TearDown expects, and the
    // renderer's cache already holds the sentinel.
    glBindTexture(GL_TEXTURE_2D, sentinel);

    LogCapture log(31);
    // The record takes over id: its sampling becomes nearest, and releasing the last handle
    // deletes the GL name.
    TexturePtr texture = manager().get(id, 2, 2);
    ASSERT_TRUE(texture);
    EXPECT_EQ((Lines { "INFO: TextureManager.get: Tworzenie z tekstury",
                  "DBG: TextureManager.get(texture): Wczytano " + idText(id) }),
        log.messages());
    EXPECT_EQ("<unnamed>", texture->getName());
    EXPECT_EQ(kNearest, samplingOf(id));
    texture.reset();
    EXPECT_FALSE(glIsTexture(id));
}

TEST_F(TextureManagerTest, ARecordAroundAnUnfitGlTextureIsRefusedAndLeavesItToTheCaller)
{
    GLuint cube = 0;
    glGenTextures(1, &cube);
    // The name becomes a cube-map texture, so it cannot be used as a 2D texture.
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);

    LogCapture log(31);
    // The refused name is not deleted, so the test deletes it itself afterwards.
    EXPECT_FALSE(manager().get(cube, 4, 4));
    EXPECT_EQ((Lines { "INFO: TextureManager.get: Tworzenie z tekstury",
                  "ERR: TextureManager.get(texture): Nie udalo sie wygenerowac tekstury" }),
        log.messages());
    // The raw log ends with the GL error code, here GL_INVALID_OPERATION.
    EXPECT_EQ("\terr: 0502 (1282)", log.raw().back());
    EXPECT_TRUE(glIsTexture(cube));
    glDeleteTextures(1, &cube);
}

TEST_F(TextureManagerTest, NewPixelsOfTheSameSizeReplaceTheOldOnes)
{
    // first holds zeros, as the later readback shows. other holds kQuad at the same size, and
    // wider differs in width.
    BitmapPtr first = BitmapManager::getInstance().get(2, 2);
    BitmapPtr other = BitmapManager::getInstance().get(2, 2);
    BitmapPtr wider = BitmapManager::getInstance().get(3, 2);
    std::copy(kQuad.begin(), kQuad.end(), static_cast<uint8_t*>(other->getSurface()->pixels));
    TexturePtr texture = manager().get(*first);
    ASSERT_TRUE(texture);

    LogCapture log(31);
    // A size mismatch returns null and leaves the texture's pixels as they were.
    EXPECT_FALSE(manager().get(*texture, *wider));
    EXPECT_EQ((Lines { "ERR: TextureManager.get: Nie udalo sie zaktualizowac tekstury - rozne wymiary" }),
        log.messages());
    EXPECT_EQ(std::vector<uint8_t>(16, 0), texels(texture->getId(), 2, 2));

    log.clear();
    // At the same size the pixels are replaced in place, and the same record is returned with one
    // more reference; sampling stays nearest.
    TexturePtr same = manager().get(*texture, *other);
    EXPECT_EQ(texture, same);
    EXPECT_EQ(2, texture->getRefCount());
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(kQuad, texels(texture->getId(), 2, 2));
    EXPECT_EQ(kNearest, samplingOf(texture->getId()));
}

TEST_F(TextureManagerTest, AFailedUploadLeavesNoGlTextureBehind)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    ASSERT_GT(maxSize, 0);
    // One texel wider than GL allows, so the upload must fail.
    const int width = maxSize + 1;
    const std::string path = writePng("wide.png", width, 1, std::vector<uint8_t>(width * 4, 200));
    // The live names before the attempts; each failure must leave this set unchanged.
    const std::set<GLuint> before = liveTextures();

    // The bitmap manager refuses such a file before decoding it...
    LogCapture log(31);
    EXPECT_FALSE(TexturePtr(path));
    EXPECT_TRUE(log.has("ERR: BitmapManager.get: Nie udalo sie zdekompresowac grafiki \"" + path + "\""));
    EXPECT_EQ(before, liveTextures());

    // ...and without that limit the upload fails.
    BitmapManager& bitmaps = BitmapManager::getInstance();
    // Zero lifts the bitmap side limit, so the file decodes and the failure moves to the GL
    // upload.
    bitmaps.setMaxSide(0);
    log.clear();
    EXPECT_FALSE(TexturePtr(path));
    // The limit is reset before the ASSERT below can end the test, so later tests still run with
    // it.
    bitmaps.setMaxSide(maxSize);
    const Lines lines = log.messages();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ("ERR: TextureManager.get: Nie udalo sie wygenerowac tekstury dla \"" + path + "\"",
        lines[lines.size() - 3]);
    EXPECT_EQ("ERR: TextureManager.get: Blad: invalid value", lines[lines.size() - 2]);
    // The bitmap is still freed after the failed upload, as the last log line.
    EXPECT_EQ("DBG: BitmapManager.free: Kasowanie bitmapy \"" + path + "\"", lines.back());
    EXPECT_EQ(before, liveTextures());

    BitmapPtr bitmap = BitmapManager::getInstance().get(width, 1);
    log.clear();
    EXPECT_FALSE(manager().get(*bitmap));
    EXPECT_EQ((Lines { "INFO: TextureManager.get: Wczytywanie z surface",
                  "ERR: TextureManager.get(surface): Nie udalo sie wygenerowac tekstury" }),
        log.messages());
    // GL_INVALID_VALUE for the oversized surface, again with no name left behind.
    EXPECT_EQ("\terr: 0501 (1281)", log.raw().back());
    EXPECT_EQ(before, liveTextures());
}

TEST_F(TextureManagerTest, AllocationFailureIsReportedByEachVariant)
{
    const std::string path = writePng("a.png", 1, 1, { 1, 2, 3, 4 });
    BitmapPtr bitmap = BitmapManager::getInstance().get(1, 1);
    struct Case {
        std::string first;
        std::string error;
        // A capture-less lambda gives each variant the same signature, so one loop can drive all
        // three.
        TexturePtr (*get)(const std::string&, const BitmapPtr&);
    } cases[] = {
        { "INFO: TextureManager.get: Wczytywanie \"" + path + "\"",
            "ERR: TextureManager.get: Nie udalo sie zajac miejsca na rysunek",
            [](const std::string& p, const BitmapPtr&) { return manager().get(p); } },
        { "INFO: TextureManager.get: Wczytywanie z surface",
            "ERR: TextureManager.get(surface): Nie udalo sie zajac miejsca na rysunek",
            [](const std::string&, const BitmapPtr& b) { return manager().get(*b); } },
        { "INFO: TextureManager.get: Tworzenie z tekstury",
            "ERR: TextureManager.get(texture): Nie udalo sie zajac miejsca na rysunek",
            [](const std::string&, const BitmapPtr&) { return manager().get(GLuint(0), 1, 1); } },
    };
    for (const Case& c : cases) {
        LogCapture log(31);
        // Armed just before the call, so only the entry line and the allocation error are logged,
        // with no bitmap or GL lines after them.
        TextureManager::failAllocations(1);
        EXPECT_FALSE(c.get(path, bitmap));
        EXPECT_EQ((Lines { c.first, c.error }), log.messages());
    }
}

TEST_F(TextureManagerTest, SavesItsPixelsAsTga)
{
    TexturePtr texture(writePng("quad.png", 2, 2, kQuad));
    ASSERT_TRUE(texture);
    const std::string tga = dir.file("quad.tga");
    ASSERT_TRUE(texture->save(tga));
    int width = 0, height = 0, channels = 0;
    // Reads the TGA back as RGBA with SOIL, independently of the manager, to compare it with
    // kQuad.
    unsigned char* data = SOIL_load_image(tga.c_str(), &width, &height, &channels, SOIL_LOAD_RGBA);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(2, width);
    EXPECT_EQ(2, height);
    EXPECT_EQ(kQuad, std::vector<uint8_t>(data, data + 16));
    SOIL_free_image_data(data);
    // Saving into a directory that does not exist returns false.
    EXPECT_FALSE(texture->save(dir.file("no/such/dir/quad.tga")));
}

} // namespace
