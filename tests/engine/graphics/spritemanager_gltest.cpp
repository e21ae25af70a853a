// The sprite manager over sprite files that the tests write into a fresh
// directory, with tiny PNG sheets: what a file becomes, the path rule,
// layers, defaults and their warnings, sharing and reloading, and a table
// of damaged files that each fail with their own line and leave nothing
// behind.
#include "engine/graphics/spritemanager.h"

#include "engine/graphics/imagemanager.h"
#include "engine/render/shadermanager.h"
#include "engine/render/texturemanager.h"
#include "engine/render/vertex.h"
#include "support/glfixture.h"
#include "support/logcapture.h"
#include "support/pngwriter.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

using Engine::Graphics::Animation;
using Engine::Graphics::AnimationDirection;
using Engine::Graphics::ImageManager;
using Engine::Graphics::Sprite;
using Engine::Graphics::SpriteFrame;
using Engine::Graphics::SpriteInstance;
using Engine::Graphics::SpriteManager;
using Engine::Render::ShaderManager;
using Engine::Render::TextureManager;
using Engine::Render::Uniform;
using Engine::Render::Vertex;
using Lines = std::vector<std::string>;

namespace {

// The image shader of data/, named from the working directory.
const char* const SHADER = "/shader/default_image.glsl";

// Fixture for loading sprite files that the tests write into a temporary directory. SetUp writes
// the sheet and records how many sprites, images, textures and shaders the managers hold; TearDown
// requires the same counts at the end.
class SpriteManagerTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        ASSERT_TRUE(dir.ok());
        // A 64 x 32 sheet: four columns of 16 x 16 frames, two rows.
        sheet = dir.write(
            "sheet.png", PngWriter::encode(64, 32, PngWriter::RGBA, std::vector<uint8_t>(64 * 32 * 4, 200)));
        // An empty path means the sheet could not be written.
        ASSERT_FALSE(sheet.empty());
        // Counts are taken after the sheet is written but before any load, so anything a test
        // loads and does not release shows up in TearDown.
        sprites = manager().getAll().size();
        images = ImageManager::getInstance().getAll().size();
        textures = TextureManager::getInstance().getAll().size();
        shaders = ShaderManager::getInstance().getAll().size();
    }
    // Whatever a test loads is gone by its end: sprites, and through them
    // their images, textures and shaders.
    void TearDown() override
    {
        EXPECT_EQ(sprites, manager().getAll().size());
        EXPECT_EQ(images, ImageManager::getInstance().getAll().size());
        EXPECT_EQ(textures, TextureManager::getInstance().getAll().size());
        EXPECT_EQ(shaders, ShaderManager::getInstance().getAll().size());
    }

    static SpriteManager& manager() { return SpriteManager::getInstance(); }

    // Writes a sprite file into the directory; its absolute path.
    std::string write(const std::string& name, const std::string& xml) { return dir.write(name, xml); }

    // Lines of the log that begin with the prefix.
    static Lines starting(const LogCapture& log, const std::string& prefix)
    {
        Lines out;
        for (const std::string& line : log.messages()) {
            // compare() from position 0 over the prefix length, so a line shorter than the prefix
            // never matches.
            if (line.compare(0, prefix.size(), prefix) == 0)
                out.push_back(line);
        }
        return out;
    }

    TempDir dir;
    std::string sheet;
    // Counts from SetUp, compared in TearDown and after each case of the damaged-file loop.
    size_t sprites = 0, images = 0, textures = 0, shaders = 0;
};

const AnimationDirection& record(const Sprite& sprite, const std::string& animation, int d)
{
    return sprite.animationsByName.at(animation)->getDirection(d);
}

} // namespace

TEST_F(SpriteManagerTest, AFileBecomesASprite)
{
    const std::string file = write("tower.xml",
        std::string(R"(<?xml version="1.0"?>
<sprite name="tower" shader=")")
            + SHADER + R"(">
  <image>sheet.png</image>
  <animation name="idle">
    <direction name="down" fps="8" loopto="1">
      <frame x="16" y="0" w="16" h="16" offsetx="8" offsety="16">
        <point name="from" x="8" y="2"/>
      </frame>
      <frame x="32" y="16" w="16" h="16" offsetx="10" offsety="20">
        <point name="from" x="4" y="5"/>
        <point name="tip" x="0" y="0"/>
        <point name="from" x="4" y="5"/>
      </frame>
    </direction>
  </animation>
  <animation name="shooting">
    <direction name="right" fps="12.5" loopto="0">
      <frame x="0" y="0" w="16" h="16" offsetx="0" offsety="0"/>
    </direction>
  </animation>
</sprite>)");
    LogCapture log(31);
    // get returns an instance that holds the new sprite; that reference keeps the sprite alive for
    // the rest of the test.
    SpriteInstance instance = manager().get(file);
    ASSERT_NE(nullptr, instance.sprite);
    const Sprite& sprite = *instance.sprite;
    const Lines lines = log.messages();
    // The first four lines come in a fixed order and the success line comes last. Lines in between
    // are only checked for presence.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ("INFO: SpriteManager.get: Wczytywanie \"" + file + "\"", lines[0]);
    EXPECT_EQ("DBG: SpriteManager.get: Zaalokowano pamiec", lines[1]);
    EXPECT_EQ("INFO: SpriteManager.getFromXML: Wczytywanie sprite z pliku \"" + file + "\"", lines[2]);
    EXPECT_EQ("DBG: SpriteManager.getFromXML: Wczytywanie danych...", lines[3]);
    EXPECT_EQ("OK: SpriteManager.get: Wczytano \"" + file + ":tower\"", lines.back());
    EXPECT_TRUE(log.has("DBG: SpriteManager.getFromXML: Parsowanie pliku XML..."));
    EXPECT_TRUE(log.has(
        "DBG: SpriteManager.getFromXML.parseSprite: Sciezka absolutna, \"" + std::string(SHADER) + "\""));
    EXPECT_TRUE(log.has("DBG: SpriteManager.getFromXML.parseImage: Sciezka relatywna, \"" + sheet + "\""));
    EXPECT_TRUE(log.has(
        "INFO: SpriteManager.getFromXML.parseImage: Wczytano rysunek \"sheet.png\" na warstwe glowna"));
    EXPECT_TRUE(log.has("DBG: SpriteManager.getFromXML.parseDirection: [down][fps 8.000000][loop 1]"));
    EXPECT_TRUE(log.has("DBG: SpriteManager.getFromXML.parseFrame: [pos 32 16][size 16 16][offset 10 20]"));
    EXPECT_TRUE(log.has("DBG: SpriteManager.getFromXML.parsePoint: [from][pos 4 5]"));
    // The point is logged again in game units, as offset minus position: 10 - 4 = 6 and 20 - 5 =
    // 15.
    EXPECT_TRUE(log.has("DBG: SpriteManager.getFromXML.parsePoint: [from][ingame 6.00 15.00]"));
    EXPECT_TRUE(log.has("OK: SpriteManager.getFromXML: Wczytano sprite z pliku \"" + file + "\""));
    EXPECT_TRUE(log.has("DBG: SpriteManager.isValid: Sprite: \"" + file + ":tower\""));
    EXPECT_TRUE(log.has("OK: Sprite.finalize: Klatki wgrane do bufora"));
    // A fully specified file raises no warnings.
    EXPECT_TRUE(starting(log, "WARN").empty());

    EXPECT_EQ("tower", sprite.name);
    EXPECT_EQ(file, sprite.file);
    ASSERT_TRUE(sprite.shader.shader);
    // The shader is looked up under its path without the leading slash, so it is taken from the
    // working directory.
    EXPECT_EQ(ShaderManager::getInstance().find("shader/default_image.glsl"), sprite.shader.shader.get());
    ASSERT_EQ(2u, sprite.animations.size());
    // "idle", the first animation in the file, becomes the default.
    EXPECT_EQ(sprite.animationsByName.at("idle"), sprite.defaultAnimation);

    const AnimationDirection& down = record(sprite, "idle", 6);
    ASSERT_EQ(2u, down.frames.size());
    EXPECT_EQ(8.0f, down.fps);
    EXPECT_EQ(1, down.loopTo);
    const SpriteFrame& second = down.frames[1];
    ASSERT_TRUE(second.image);
    EXPECT_EQ(32, second.image->getX());
    EXPECT_EQ(16, second.image->getY());
    EXPECT_EQ(16, second.image->getWidth());
    EXPECT_EQ(16, second.image->getHeight());
    // The image path is relative to the sprite file's folder, so the texture is named by the
    // absolute path that sheet holds.
    EXPECT_EQ(sheet, second.image->getTexture()->getName());
    // originX is offsetx negated, while originY keeps offsety as given.
    EXPECT_EQ(-10, second.originX);
    EXPECT_EQ(20, second.originY);
    // The repeated "from" point is stored once, which leaves two points.
    ASSERT_EQ(2u, second.points.size());
    EXPECT_EQ(6.0f, second.points.at("from").x);
    EXPECT_EQ(15.0f, second.points.at("from").y);
    // "tip" at (0, 0) becomes (10 - 0, 20 - 0).
    EXPECT_EQ(10.0f, second.points.at("tip").x);
    EXPECT_EQ(20.0f, second.points.at("tip").y);
    EXPECT_EQ(12.5f, record(sprite, "shooting", 0).fps);

    // One quad per frame, numbered by animation, direction and frame.
    EXPECT_EQ(0, down.frames[0].vertexIndex);
    EXPECT_EQ(4, down.frames[1].vertexIndex);
    EXPECT_EQ(8, record(sprite, "shooting", 0).frames[0].vertexIndex);
    EXPECT_EQ(12u, sprite.vertexBuffer.getCount());
    // After the frames are uploaded, nothing is left pending.
    EXPECT_TRUE(sprite.vertexBuffer.getPending().empty());

    // The first quad hangs from the frame's origin: image pixel (8, 16) of
    // the frame lands on the anchor.
    Vertex quad[4];
    // Reads the first quad back from the GL buffer.
    glBindBuffer(GL_ARRAY_BUFFER, sprite.vertexBuffer.getId());
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof quad, quad);
    // Frame 0 is x 16, y 0, w 16, h 16 with offset (8, 16). Its first corner is at (-8, 16) with
    // uv (16 / 64, 0 / 32).
    EXPECT_EQ(-8.0f, quad[0].position.x);
    EXPECT_EQ(16.0f, quad[0].position.y);
    EXPECT_EQ(0.25f, quad[0].uv.x);
    EXPECT_EQ(0.0f, quad[0].uv.y);
    // The opposite corner is at (16 - 8, 16 - 16) = (8, 0) with uv (32 / 64, 16 / 32), so the quad
    // spans downward from offsety.
    EXPECT_EQ(8.0f, quad[2].position.x);
    EXPECT_EQ(0.0f, quad[2].position.y);
    EXPECT_EQ(0.5f, quad[2].uv.x);
    EXPECT_EQ(0.5f, quad[2].uv.y);

    // The instance starts on the default animation, facing down.
    EXPECT_EQ(&down.frames[0], instance.frame);
    // The instance holds the same shader as its sprite.
    EXPECT_EQ(sprite.shader.shader, instance.shader.shader);
}

TEST_F(SpriteManagerTest, ASpriteIsSharedUntilItsLastInstanceGoes)
{
    const std::string file = write("shared.xml", R"(<sprite name="s"><image>sheet.png</image>
<animation name="a"><direction name="down"><frame x="0" y="0" w="4" h="4"/></direction></animation></sprite>)");
    SpriteInstance first = manager().get(file);
    ASSERT_NE(nullptr, first.sprite);
    Sprite* sprite = first.sprite;
    // find adds no reference: the count below is 3 for three instances.
    EXPECT_EQ(sprite, manager().find(file));

    LogCapture log(31);
    // Later requests for the same path share the sprite and log nothing, whether made through get
    // or the SpriteInstance constructor.
    SpriteInstance second = manager().get(file);
    SpriteInstance third(file);
    EXPECT_EQ(sprite, second.sprite);
    EXPECT_EQ(sprite, third.sprite);
    EXPECT_EQ(3, sprite->getRefCount());
    EXPECT_TRUE(log.messages().empty());

    // Dropping two of the three references frees nothing.
    first.setSprite(nullptr);
    second.setSprite(nullptr);
    EXPECT_TRUE(log.messages().empty());
    // The last release removes the named entry first and then deletes the sprite.
    third.setSprite(nullptr);
    const Lines lines = starting(log, "DBG: SpriteManager.free");
    EXPECT_EQ((Lines { "DBG: SpriteManager.free: Kasowanie nazwanego sprite \"" + file + "\"",
                  "DBG: SpriteManager.free: Kasowanie sprite \"" + file + ":s\"" }),
        lines);
    EXPECT_EQ(nullptr, manager().find(file));

    // Asked again, it is read again.
    log.clear();
    SpriteInstance again(file);
    ASSERT_NE(nullptr, again.sprite);
    EXPECT_TRUE(log.has("INFO: SpriteManager.get: Wczytywanie \"" + file + "\""));
}

TEST_F(SpriteManagerTest, RefusesToDeleteASpriteThatIsStillHeld)
{
    const std::string file = write("held.xml", R"(<sprite name="h"><image>sheet.png</image>
<animation name="a"><direction name="down"><frame x="0" y="0" w="4" h="4"/></direction></animation></sprite>)");
    SpriteInstance instance(file);
    ASSERT_NE(nullptr, instance.sprite);
    LogCapture log(31);
    // free on a sprite that is still held only logs its reference count. The sprite stays
    // registered and the instance keeps using it.
    manager().free(instance.sprite, true);
    EXPECT_EQ(
        (Lines { "DBG: SpriteManager.free: Sprite \"" + file + ":h\" ma 1 referencji, nie jest kasowany" }),
        log.messages());
    EXPECT_EQ(instance.sprite, manager().find(file));
}

TEST_F(SpriteManagerTest, PathsFromTheWorkingDirectoryAndFromTheFilesFolder)
{
    // An 8 x 8 picture in a subfolder of the sprite file's directory, to be named by a relative
    // path.
    dir.write(
        "pictures/sheet.png", PngWriter::encode(8, 8, PngWriter::RGBA, std::vector<uint8_t>(8 * 8 * 4, 7)));
    // data/image/icon.png is 32 x 32.
    const std::string file = write("paths.xml", R"(<sprite name="p">
  <image>/image/icon.png</image>
  <image name="u_extra">pictures/sheet.png</image>
  <animation name="a"><direction name="down" fps="1" loopto="0">
    <frame x="16" y="16" w="16" h="16" offsetx="0" offsety="0"/>
  </direction></animation></sprite>)");
    LogCapture log(31);
    SpriteInstance instance(file);
    ASSERT_NE(nullptr, instance.sprite);
    // A leading slash marks a path taken from the working directory, logged as written.
    EXPECT_TRUE(log.has("DBG: SpriteManager.getFromXML.parseImage: Sciezka absolutna, \"/image/icon.png\""));
    EXPECT_TRUE(log.has("DBG: SpriteManager.getFromXML.parseImage: Sciezka relatywna, \"" + dir.path()
        + "/pictures/sheet.png\""));
    // The texture for that image is named without the slash. The 16 x 16 frame at (16, 16) fits
    // the 32 x 32 icon.
    EXPECT_EQ("image/icon.png", record(*instance.sprite, "a", 6).frames[0].image->getTexture()->getName());
    // The named image becomes a layer, and it is kept even though this sprite has no shader.
    ASSERT_EQ(1u, instance.sprite->layers.size());
    // The relative path is joined to the sprite file's folder.
    EXPECT_EQ(dir.path() + "/pictures/sheet.png", instance.sprite->layers[0]->getName());
}

TEST_F(SpriteManagerTest, LayersAndASecondMainImage)
{
    dir.write("glow.png", PngWriter::encode(2, 2, PngWriter::RGBA, std::vector<uint8_t>(16, 1)));
    const std::string file = write("layers.xml", std::string(R"(<sprite name="l" shader=")") + SHADER + R"(">
  <image name="default">sheet.png</image>
  <image name="u_texture">glow.png</image>
  <image name="u_other">glow.png</image>
  <image>glow.png</image>
  <animation name="a"><direction name="down" fps="1" loopto="0">
    <frame x="0" y="0" w="64" h="32" offsetx="0" offsety="0"/>
  </direction></animation></sprite>)");
    LogCapture log(31);
    SpriteInstance instance(file);
    ASSERT_NE(nullptr, instance.sprite);
    const Sprite& sprite = *instance.sprite;
    const std::string glow = dir.path() + "/glow.png";
    EXPECT_TRUE(log.has(
        "INFO: SpriteManager.getFromXML.parseImage: Wczytano rysunek \"sheet.png\" na warstwe glowna"));
    EXPECT_TRUE(log.has(
        "INFO: SpriteManager.getFromXML.parseImage: Wczytano rysunek \"glow.png\" na warstwe \"u_texture\""));
    // There are exactly two warnings. glow.png given again for u_other is refused as a duplicate
    // layer, and the last unnamed image is refused because the one named "default" already gave
    // the main image.
    EXPECT_EQ((Lines { "WARN: Sprite.addLayer: Zduplikowana warstwa (\"" + glow + "\")",
                  "WARN: SpriteManager.getFromXML.parseImage: Warstwa glowna juz zdefiniowana" }),
        starting(log, "WARN"));

    // One layer, bound to its uniform as a texture value; the main image
    // stays the first unnamed one.
    ASSERT_EQ(1u, sprite.layers.size());
    EXPECT_EQ(glow, sprite.layers[0]->getName());
    // The layer is bound at the location the shader reports for u_texture, with the layer's
    // texture id as its value.
    const int location = sprite.shader.shader->getUniformLocation("u_texture");
    ASSERT_GE(location, 0);
    ASSERT_EQ(1u, sprite.shader.uniforms.count(location));
    EXPECT_EQ(Uniform::TEXTURE, sprite.shader.uniforms.at(location).type);
    EXPECT_EQ(sprite.layers[0]->getId(), sprite.shader.uniforms.at(location).value[0]);
    // Frames are cut from sheet.png, the image named "default", not from the later unnamed
    // glow.png.
    EXPECT_EQ(sheet, record(sprite, "a", 6).frames[0].image->getTexture()->getName());
    // The instance has its own copy of the values.
    EXPECT_EQ(sprite.shader.uniforms.size(), instance.shader.uniforms.size());
}

TEST_F(SpriteManagerTest, ALayerWithoutAShaderIsKeptButBoundToNothing)
{
    dir.write("glow.png", PngWriter::encode(2, 2, PngWriter::RGBA, std::vector<uint8_t>(16, 1)));
    const std::string file = write("noshader.xml", R"(<sprite name="n"><image>sheet.png</image>
<image name="u_texture">glow.png</image>
<animation name="a"><direction name="down"><frame x="0" y="0" w="4" h="4"/></direction></animation></sprite>)");
    SpriteInstance instance(file);
    ASSERT_NE(nullptr, instance.sprite);
    EXPECT_EQ(1u, instance.sprite->layers.size());
    // Without a shader there is no uniform location, so the layer exists but no uniform is set.
    EXPECT_FALSE(instance.sprite->shader.shader);
    EXPECT_TRUE(instance.sprite->shader.uniforms.empty());
}

TEST_F(SpriteManagerTest, DefaultsAndTheirWarnings)
{
    // No name, no shader, no fps, no loopto, half an offset; the image after
    // the animations; loop values past the end or negative; a direction
    // without frames; a direction given twice adds up.
    const std::string file = write("defaults.xml", R"(<sprite>
  <animation name="a">
    <direction name="down">
      <frame x="0" y="0" w="4" h="4" offsetx="3"><point name="p" x="1" y="2"/></frame>
      <frame x="4" y="0" w="4" h="4"/>
    </direction>
    <direction name="up" fps="2" loopto="5">
      <frame x="0" y="0" w="4" h="4"/><frame x="0" y="0" w="4" h="4"/><frame x="0" y="0" w="4" h="4"/>
    </direction>
    <direction name="left" fps="2" loopto="-3">
      <frame x="0" y="0" w="4" h="4"/><frame x="0" y="0" w="4" h="4"/><frame x="0" y="0" w="4" h="4"/>
    </direction>
    <direction name="right" fps="1" loopto="0"/>
    <direction name="left-up" fps="1" loopto="1"><frame x="0" y="0" w="4" h="4"/></direction>
    <direction name="left-up" fps="3" loopto="1"><frame x="0" y="0" w="4" h="4"/></direction>
  </animation>
  <image>sheet.png</image>
</sprite>)");
    LogCapture log(31);
    SpriteInstance instance(file);
    ASSERT_NE(nullptr, instance.sprite);
    const Sprite& sprite = *instance.sprite;
    // Ten frames without (whole) offsets.
    Lines expected { "WARN: SpriteManager.getFromXML.parseSprite: Nie znaleziono nazwy sprite",
        "WARN: SpriteManager.getFromXML.parseSprite: Nie znaleziono nazwy shadera",
        "WARN: SpriteManager.getFromXML.parseDirection: Nie znaleziono liczby klatek na sekunde, ustawianie "
        "na 0",
        "WARN: SpriteManager.getFromXML.parseDirection: Nie znaleziono numeru klatki powrotnej, ustawianie "
        "na "
        "ostatnia" };
    expected.insert(expected.end(), 10, "WARN: SpriteManager.getFromXML.parseFrame: Nie znaleziono offsetu");
    EXPECT_EQ(expected, starting(log, "WARN"));
    // A missing loopto is read as -1 and then turned into the last frame, index 1 of down's two.
    EXPECT_TRUE(log.has("DBG: SpriteManager.getFromXML.parseDirection: [down][fps 0.000000][loop -1]"));
    EXPECT_TRUE(log.has("OK: SpriteManager.get: Wczytano \"" + file + ":\""));
    // The name is empty, so the key logged on success is the file path followed by a bare colon.
    EXPECT_EQ("", sprite.name);

    const AnimationDirection& down = record(sprite, "a", 6);
    // A missing fps is 0.
    EXPECT_EQ(0.0f, down.fps);
    EXPECT_EQ(1, down.loopTo);
    // Half an offset is no offset: the anchor is the top-left corner, and
    // the point is counted from there.
    EXPECT_EQ(0, down.frames[0].originX);
    EXPECT_EQ(0, down.frames[0].originY);
    // Point (1, 2) counted from offset (0, 0) gives (0 - 1, 0 - 2).
    EXPECT_EQ(-1.0f, down.frames[0].points.at("p").x);
    EXPECT_EQ(-2.0f, down.frames[0].points.at("p").y);
    // loopto 5 in up and -3 in left, on three frames each, both become the last index, 2.
    EXPECT_EQ(2, record(sprite, "a", 2).loopTo);
    EXPECT_EQ(2, record(sprite, "a", 4).loopTo);
    // "right" has no frames, so its last index is -1, but its fps of 1 is still read.
    EXPECT_EQ(-1, record(sprite, "a", 0).loopTo);
    EXPECT_EQ(1.0f, record(sprite, "a", 0).fps);
    // "left-up" is given twice: the frames add up to two, while fps and loopto come from the
    // second element.
    const AnimationDirection& twice = record(sprite, "a", 3);
    EXPECT_EQ(2u, twice.frames.size());
    EXPECT_EQ(3.0f, twice.fps);
    EXPECT_EQ(1, twice.loopTo);
}

TEST_F(SpriteManagerTest, CommentsAndTextsNamedLikeElementsAreSkipped)
{
    // Comments and text nodes whose content is an element name appear at every level. Only real
    // elements may be parsed.
    const std::string file = write("noise.xml", R"(<!--sprite-->
<sprite name="noise">image<!--image-->
  <image>sheet.png</image>animation
  <!--animation-->
  <animation name="a">direction<!--direction-->
    <direction name="down" fps="1" loopto="0">frame<!--frame-->
      <frame x="0" y="0" w="4" h="4" offsetx="0" offsety="0">point<!--point--><point name="p" x="1" y="1"/></frame>
    </direction>
  </animation>
</sprite>)");
    SpriteInstance instance(file);
    ASSERT_NE(nullptr, instance.sprite);
    EXPECT_EQ("noise", instance.sprite->name);
    EXPECT_EQ(1u, record(*instance.sprite, "a", 6).frames.size());
    EXPECT_EQ(1u, record(*instance.sprite, "a", 6).frames[0].points.size());
}

TEST_F(SpriteManagerTest, FileNamesMustEndInXml)
{
    struct Case {
        std::string name;
        std::string format;
    } cases[] = { { "a.XML", "XML" }, { "a.png", "png" }, { "sprite", "sprite" }, { ".", "" } };
    // None of these files exist. Each fails on its extension alone: the format is the last
    // non-empty dot-separated token, so "a.XML" keeps its case, "sprite" is its own format and "."
    // gives an empty one.
    for (const Case& c : cases) {
        LogCapture log(31);
        SpriteInstance instance(c.name);
        EXPECT_EQ(nullptr, instance.sprite) << c.name;
        EXPECT_EQ((Lines { "ERR: SpriteManager.get: Nieobslugiwany format sprite \"" + c.format + "\"" }),
            starting(log, "ERR"))
            << c.name;
    }
    // Empty tokens are skipped: a dot after the extension is accepted.
    const std::string file = write("dotted.xml.", R"(<sprite name="d"><image>sheet.png</image>
<animation name="a"><direction name="down"><frame x="0" y="0" w="4" h="4"/></direction></animation></sprite>)");
    SpriteInstance dotted(file);
    EXPECT_NE(nullptr, dotted.sprite);
}

TEST_F(SpriteManagerTest, RunningOutOfMemoryForTheSprite)
{
    const std::string file = write("memory.xml", "<sprite/>");
    LogCapture log(31);
    // With allocations set to fail, the sprite cannot be allocated, so get logs only its start
    // line and the allocation error.
    SpriteManager::failAllocations(1);
    SpriteInstance instance(file);
    EXPECT_EQ(nullptr, instance.sprite);
    EXPECT_EQ((Lines { "INFO: SpriteManager.get: Wczytywanie \"" + file + "\"",
                  "ERR: SpriteManager.get: Nie udalo sie zajac miejsca na sprite" }),
        log.messages());
}

// Each damaged file fails with its own line (the reader's or the check's
// errors, in order) and then the manager's, and leaves nothing behind.
TEST_F(SpriteManagerTest, DamagedFilesFailWithTheirLines)
{
    const std::string frameOk = R"(<frame x="0" y="0" w="4" h="4" offsetx="0" offsety="0"/>)";
    // spriteWith wraps a direction body in an otherwise valid sprite over sheet.png. Its default
    // fps and loopto keep every report down to the fault under test.
    auto spriteWith = [&](const std::string& directionBody,
                          const std::string& directionAttributes = R"(fps="1" loopto="0")") {
        return R"(<sprite name="d"><image>sheet.png</image><animation name="a"><direction name="down" )"
            + directionAttributes + ">" + directionBody + "</direction></animation></sprite>";
    };
    const std::string P = "ERR: SpriteManager.getFromXML";
    const std::string sheetName = sheet;
    struct Case {
        std::string what;
        std::string xml; // not written when it is "-"
        Lines errors; // every error line of the sprite code but the manager's last one
        // Chooses which of the two final manager lines is expected.
        bool invalid = false; // refused by the check rather than the reader
    };
    const std::vector<Case> cases = {
        { "missing file", "-", { P + ": Nie udalo sie wczytac pliku \"@\"" } },
        { "empty file", "", { P + ": Blad w pliku \"@\"", P + ": Linia 0: Error document empty." } },
        { "not XML", PngWriter::encode(2, 2, PngWriter::RGBA, std::vector<uint8_t>(16, 1)),
            { P + ": Blad w pliku \"@\"", P + ": Linia 0: Error document empty." } },
        { "broken XML", "<sprite>\n<image>sheet.png</image>\n<animation name=\"a\"></sprite>",
            { P + ": Blad w pliku \"@\"", P + ": Linia 3: Error reading end tag." } },
        { "no sprite element", "<other/><!--sprite-->",
            { P + ": Nie znaleziono tagu \"sprite\" w pliku \"@\"" } },
        { "missing shader", R"(<sprite name="d" shader="nothing.glsl"/>)",
            { P + ".parseSprite: Nie udalo sie wczytac shadera \"nothing.glsl\"" } },
        { "image without a path", "<sprite name=\"d\"><image/></sprite>",
            { P + ".parseImage: Nie znaleziono sciezki do rysunku" } },
        { "image of a comment only", "<sprite name=\"d\"><image><!--x--></image></sprite>",
            { P + ".parseImage: Nie znaleziono sciezki do rysunku" } },
        { "missing image file", "<sprite name=\"d\"><image>missing.png</image></sprite>",
            { P + ".parseImage: Nie udalo sie wczytac rysunku \"missing.png\"" } },
        { "image that is no picture", "<sprite name=\"d\"><image>d.xml</image></sprite>",
            { P + ".parseImage: Nie udalo sie wczytac rysunku \"d.xml\"" } },
        { "animation without a name", "<sprite name=\"d\"><animation/></sprite>",
            { P + ".parseAnimation: Nie znaleziono nazwy animacji" } },
        { "animation twice",
            "<sprite name=\"d\"><animation name=\"walk\"/><animation name=\"walk\"/></sprite>",
            { P + ".parseAnimation: Animacja \"walk\" juz zdefiniowana" } },
        { "direction without a name",
            "<sprite name=\"d\"><animation name=\"a\"><direction/></animation></sprite>",
            { P + ".parseDirection: Nie znaleziono nazwy kierunku" } },
        { "direction of an unknown name",
            R"(<sprite name="d"><animation name="a"><direction name="Down" fps="1" loopto="0"/></animation></sprite>)",
            { P + ".parseDirection: Nieprawidlowa nazwa kierunku: \"Down\"",
                P + ".parseDirection: Poprawne nazwy kierunkow:", P + ".parseDirection:  - right",
                P + ".parseDirection:  - right-up", P + ".parseDirection:  - up",
                P + ".parseDirection:  - left-up", P + ".parseDirection:  - left",
                P + ".parseDirection:  - left-down", P + ".parseDirection:  - down",
                P + ".parseDirection:  - right-down" } },
        { "unreadable fps", spriteWith(frameOk, R"(fps="fast" loopto="0")"),
            { P + ".parseDirection: Nieprawidlowa wartosc atrybutu \"fps\": \"fast\"" } },
        { "negative fps", spriteWith(frameOk, R"(fps="-2" loopto="0")"),
            { P + ".parseDirection: Nieprawidlowa wartosc atrybutu \"fps\": \"-2\"" } },
        { "fps not a number", spriteWith(frameOk, R"(fps="nan" loopto="0")"),
            { P + ".parseDirection: Nieprawidlowa wartosc atrybutu \"fps\": \"nan\"" } },
        { "fps beyond any float", spriteWith(frameOk, R"(fps="1e999" loopto="0")"),
            { P + ".parseDirection: Nieprawidlowa wartosc atrybutu \"fps\": \"1e999\"" } },
        { "unreadable loopto", spriteWith(frameOk, R"(fps="1" loopto="last")"),
            { P + ".parseDirection: Nieprawidlowa wartosc atrybutu \"loopto\": \"last\"" } },
        { "frame without its height", spriteWith(R"(<frame x="0" y="0" w="4"/>)"),
            { P + ".parseFrame: Nie znaleziono polozenia/wymiarow rysunku (x, y, w, h)" } },
        { "unreadable frame position", spriteWith(R"(<frame x="left" y="0" w="4" h="4"/>)"),
            { P + ".parseFrame: Nieprawidlowa wartosc atrybutu \"x\": \"left\"" } },
        { "frame size beyond int", spriteWith(R"(<frame x="0" y="0" w="99999999999" h="4"/>)"),
            { P + ".parseFrame: Nieprawidlowa wartosc atrybutu \"w\": \"99999999999\"" } },
        { "unreadable offset", spriteWith(R"(<frame x="0" y="0" w="4" h="4" offsetx="1" offsety="?"/>)"),
            { P + ".parseFrame: Nieprawidlowa wartosc atrybutu \"offsety\": \"?\"" } },
        { "frame past the right edge", spriteWith(R"(<frame x="60" y="0" w="16" h="16"/>)"),
            { P + ".parseFrame: Klatka [pos 60 0][size 16 16] wychodzi poza rysunek \"" + sheetName
                + "\" (64x32)" } },
        { "frame above the top edge", spriteWith(R"(<frame x="0" y="-1" w="4" h="4"/>)"),
            { P + ".parseFrame: Klatka [pos 0 -1][size 4 4] wychodzi poza rysunek \"" + sheetName
                + "\" (64x32)" } },
        { "frame of no width", spriteWith(R"(<frame x="0" y="0" w="0" h="4"/>)"),
            { P + ".parseFrame: Klatka [pos 0 0][size 0 4] wychodzi poza rysunek \"" + sheetName
                + "\" (64x32)" } },
        { "frame of a huge size", spriteWith(R"(<frame x="2147483647" y="0" w="2147483647" h="4"/>)"),
            { P + ".parseFrame: Klatka [pos 2147483647 0][size 2147483647 4] wychodzi poza rysunek \""
                + sheetName + "\" (64x32)" } },
        { "offset far away",
            spriteWith(R"(<frame x="0" y="0" w="4" h="4" offsetx="-2147483648" offsety="0"/>)"),
            { P + ".parseFrame: Offset [-2147483648 0] poza zakresem" } },
        { "frame without a main image",
            R"(<sprite name="d"><animation name="a"><direction name="down" fps="1" loopto="0"><frame x="0" y="0" w="4" h="4"/></direction></animation></sprite>)",
            { P + ".parseFrame: Brak glownego rysunku, z ktorego mozna wyciac klatke" } },
        { "point without a name",
            spriteWith(R"(<frame x="0" y="0" w="4" h="4"><point x="1" y="1"/></frame>)"),
            { P + ".parsePoint: Nie znaleziono nazwy punktu" } },
        { "point without x",
            spriteWith(R"(<frame x="0" y="0" w="4" h="4"><point name="from" y="1"/></frame>)"),
            { P + ".parsePoint: Nie znaleziono wspolrzednej x punktu \"from\"" } },
        { "point without y",
            spriteWith(R"(<frame x="0" y="0" w="4" h="4"><point name="from" x="1"/></frame>)"),
            { P + ".parsePoint: Nie znaleziono wspolrzednej y punktu \"from\"" } },
        { "unreadable point",
            spriteWith(R"(<frame x="0" y="0" w="4" h="4"><point name="from" x="1" y="up"/></frame>)"),
            { P + ".parsePoint: Nieprawidlowa wartosc atrybutu \"y\": \"up\"" } },
        { "point far away",
            spriteWith(R"(<frame x="0" y="0" w="4" h="4"><point name="from" x="2147483647" y="0"/></frame>)"),
            { P + ".parsePoint: Punkt \"from\" [2147483647 0] poza zakresem" } },
        { "no animation", "<sprite name=\"d\"><image>sheet.png</image></sprite>",
            { "ERR: SpriteManager.isValid: Sprite musi miec co najmniej jedna animacje" }, true },
        { "animation without frames", spriteWith(""),
            { "ERR: SpriteManager.isValid: Zaden kierunek animacji \"a\" na ma przynajmniej jednej klatki" },
            true },
        { "one of two animations without frames",
            R"(<sprite name="d"><image>sheet.png</image><animation name="a"><direction name="up"><frame x="0" y="0" w="4" h="4"/></direction></animation><animation name="b"><direction name="up"/></animation></sprite>)",
            { "ERR: SpriteManager.isValid: Zaden kierunek animacji \"b\" na ma przynajmniej jednej klatki" },
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same path is used in every case, so anything one case leaves behind would show in
        // the next. unlink leaves no file for "missing file" and gives the other cases a fresh
        // write.
        const std::string file = dir.file("d.xml");
        unlink(file.c_str());
        if (c.xml != "-") {
            // write must return the very path that was unlinked.
            ASSERT_EQ(file, write("d.xml", c.xml));
        }
        LogCapture log(31);
        {
            // Inner scope, so anything logged when the instance goes is captured before the lines
            // are collected.
            SpriteInstance instance(file);
            EXPECT_EQ(nullptr, instance.sprite);
        }
        Lines expected;
        // Taken by value so that the first '@' can be replaced by the file path.
        for (std::string line : c.errors) {
            const size_t at = line.find('@');
            if (at != std::string::npos)
                line.replace(at, 1, file);
            expected.push_back(line);
        }
        expected.push_back(c.invalid
                ? "ERR: SpriteManager.get: Sprite \"" + file + "\" nie zostal wczytany poprawnie"
                : "ERR: SpriteManager.get: Nie udalo sie wczytac sprite \"" + file + "\" z pliku XML");
        // Texture and bitmap lines of a failed picture come between; only
        // the sprite code's own lines are compared.
        Lines errors;
        for (const std::string& line : starting(log, "ERR: Sprite"))
            errors.push_back(line);
        EXPECT_EQ(expected, errors);
        // A failed load leaves no entry under the path and no extra sprite in the manager.
        EXPECT_EQ(nullptr, manager().find(file));
        EXPECT_EQ(sprites, manager().getAll().size());
    }
}
