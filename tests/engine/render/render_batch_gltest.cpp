// The renderer's batch: batched draws give exactly the pixels that the same
// draws give one by one (with batching off), on both layers, with tints,
// the depth test, texture changes, quads across the edge of the view, lines
// and polygons; what lies wholly outside the view is left out; what waits
// is issued before its texture goes or changes.
#include "engine/render/render.h"

#include "engine/graphics/bitmapmanager.h"
#include "engine/graphics/imagemanager.h"
#include "engine/graphics/spriteinstance.h"
#include "engine/math/camera.h"
#include "engine/math/orientation.h"
#include "engine/render/texturemanager.h"
#include "support/glfixture.h"
#include "support/pngwriter.h"
#include "support/tempdir.h"

#include <algorithm>
#include <string>
#include <vector>

using Engine::Graphics::BitmapManager;
using Engine::Graphics::BitmapPtr;
using Engine::Graphics::ImageManager;
using Engine::Graphics::ImagePtr;
using Engine::Graphics::SpriteInstance;
using Engine::Math::Orientation;
using Engine::Render::FrameBuffer;
using Engine::Render::Render;
using Engine::Render::TextureManager;
using Engine::Render::TexturePtr;

namespace {

// Counts glMultiDrawArrays, the call that issues a run of several draws.
struct MultiDraws {
    static inline int count = 0;
    static inline PFNGLMULTIDRAWARRAYSPROC real = nullptr;
    static void GLAPIENTRY counted(GLenum mode, const GLint* first, const GLsizei* n, GLsizei draws)
    {
        ++count;
        real(mode, first, n, draws);
    }
    MultiDraws()
    {
        count = 0;
        real = __glewMultiDrawArrays;
        __glewMultiDrawArrays = counted;
    }
    ~MultiDraws() { __glewMultiDrawArrays = real; }
};

std::vector<uint8_t> bytesOf(const std::vector<Rgba>& pixels)
{
    std::vector<uint8_t> bytes;
    for (const Rgba& p : pixels)
        bytes.insert(bytes.end(), { p.r, p.g, p.b, p.a });
    return bytes;
}

// Every pixel of a frame buffer.
std::vector<Rgba> pixelsOf(const FrameBuffer& buffer)
{
    Render::getInstance()->flush();
    glFinish();
    std::vector<Rgba> pixels(static_cast<size_t>(buffer.width) * static_cast<size_t>(buffer.height));
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, buffer.fbo);
    glReadPixels(0, 0, buffer.width, buffer.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return pixels;
}

int differing(const std::vector<Rgba>& a, const std::vector<Rgba>& b)
{
    int count = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        count += a[i] != b[i];
    return count + static_cast<int>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

class BatchTest : public GLTest {
protected:
    Render* render = Render::getInstance();
    TempDir dir;

    void SetUp() override
    {
        GLTest::SetUp();
        render->setBatching(true);
        // A soft-edged 12 x 12 frame (alpha falling off towards its edges,
        // so blending order shows) and a flat tile.
        std::vector<Rgba> sheet;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                const int edge = std::min(std::min(x, 11 - x), std::min(y, 11 - y));
                sheet.push_back(Rgba { static_cast<uint8_t>(40 + 17 * x), static_cast<uint8_t>(200 - 13 * y),
                    static_cast<uint8_t>(90 + 7 * (x ^ y)),
                    static_cast<uint8_t>(edge >= 3 ? 255 : 60 * edge) });
            }
        }
        ASSERT_FALSE(
            dir.write("soft.png", PngWriter::encode(12, 12, PngWriter::RGBA, bytesOf(sheet))).empty());
        tileTexture = makeTexture(4, 4,
            { RED, GREEN, BLUE, WHITE, YELLOW, MAGENTA, CYAN, BLACK, WHITE, RED, GREEN, BLUE, CYAN, YELLOW,
                MAGENTA, RED });
        ASSERT_FALSE(dir.write("soft.xml", R"(<sprite name="s"><image>soft.png</image>
  <animation name="a"><direction name="down" fps="0" loopto="0">
    <frame x="0" y="0" w="12" h="12" offsetx="6" offsety="12"/>
  </direction></animation></sprite>)")
                         .empty());
    }
    void TearDown() override { render->setBatching(true); }

    // Both layers: billboards standing close together in the world with the
    // depth test, flat tiles under them without it, two of them reaching
    // past the view's edge, bars and a line; on the interface, sprites and
    // images of two textures in turn at fractional places, tinted, one
    // half off the screen, lines and polygons between them.
    void drawScene()
    {
        SpriteInstance sprite(dir.file("soft.xml"));
        ASSERT_NE(nullptr, sprite.sprite);
        ImagePtr tile = ImageManager::getInstance().get(tileTexture);
        const FrameBuffer& screen = render->getScreenBuffer();
        Camera camera = orbitCamera();
        render->setLayer(Render::LAYER_WORLD);
        render->applyCamera(camera);

        render->setDepthTest(false);
        // Rows of flat tiles far wider than the view, so that some lie past
        // its edges and some cross them.
        Orientation flat = Orientation::PLANE_XY;
        const float reach = static_cast<float>(screen.width + screen.height);
        for (float x = -reach; x < reach; x += 37.5f) {
            for (float y : { -24.0f, 8.25f }) {
                flat.position = Vec4(x, y, 0, 0);
                render->drawImage(flat, tile);
            }
        }
        render->setDepthTest(true);
        std::vector<Vec4> bar(4);
        for (int i = 0; i < 40; ++i) {
            const Vec4 at(
                static_cast<float>(i % 8) * 5.3f - 20.0f, static_cast<float>(i / 8) * 3.7f, 0.0f, 0.0f);
            render->setColor(i % 3 == 0 ? Vec4(1.0f, 0.25f, 0.25f, 1.0f) : Vec4(1, 1, 1, 0.5f + 0.01f * i));
            render->drawSprite(Orientation(camera, at), sprite);
            render->setColor(Vec4(1, 1, 1, 1));
            if (i % 5 == 0) {
                bar = { Vec4(at.x - 6, at.y - 2, at.z), Vec4(at.x + 6, at.y - 2, at.z),
                    Vec4(at.x + 6, at.y + 2, at.z), Vec4(at.x - 6, at.y + 2, at.z) };
                render->drawPolygon(bar, Vec4(1, 1, 1, 1), Vec4(0, 0, 0, 0.75f));
            }
        }
        render->drawLine(Vec4(-30, -10, 0), Vec4(30, 30, 0), Vec4(0, 1, 1, 1));

        render->setLayer(Render::LAYER_INTERFACE);
        for (int i = 0; i < 30; ++i) {
            const float x = 20.3f + 9.37f * static_cast<float>(i);
            render->setColor(Vec4(1, 1 - 0.02f * i, 1, 1));
            if (i % 2)
                render->drawSprite(onScreen(x, 60.6f), sprite);
            else
                render->drawImage(onScreen(x, 70.25f), tile);
            if (i % 7 == 0)
                render->drawLine(Vec4(x, 80, 0), Vec4(x + 30, 95, 0), Vec4(1, 0, 1, 0.5f));
            if (i % 4 == 0)
                render->drawPolygon({ Vec4(x, 100, 0), Vec4(x + 12, 100, 0), Vec4(x + 6, 110, 0) },
                    Vec4(0, 0, 1, 1), Vec4(1, 1, 0, 0.5f));
        }
        render->setColor(Vec4(1, 1, 1, 1));
        render->drawImage(onScreen(static_cast<float>(screen.width) - 5.5f, 40.5f), tile);
    }

    TexturePtr tileTexture; // 4 x 4 of eight colours
};

} // namespace

TEST_F(BatchTest, BatchedDrawsGiveThePixelsOfSingleDraws)
{
    drawScene();
    const std::vector<Rgba> batchedWorld = pixelsOf(render->getScreenBuffer());
    const std::vector<Rgba> batchedInterface = pixelsOf(render->getInterfaceBuffer());
    render->present();

    render->setBatching(false);
    drawScene();
    const std::vector<Rgba> singleWorld = pixelsOf(render->getScreenBuffer());
    const std::vector<Rgba> singleInterface = pixelsOf(render->getInterfaceBuffer());

    // The scene draws something on both layers.
    EXPECT_NE(std::vector<Rgba>(singleWorld.size()), singleWorld);
    EXPECT_NE(std::vector<Rgba>(singleInterface.size()), singleInterface);
    EXPECT_EQ(0, differing(batchedWorld, singleWorld));
    EXPECT_EQ(0, differing(batchedInterface, singleInterface));
}

TEST_F(BatchTest, DrawsOutsideTheViewAreLeftOutAndTheirNeighboursJoin)
{
    SpriteInstance sprite(dir.file("soft.xml"));
    ASSERT_NE(nullptr, sprite.sprite);
    ImagePtr tile = ImageManager::getInstance().get(tileTexture);
    const float below = static_cast<float>(render->getInterfaceBuffer().height) + 50.0f;
    render->setLayer(Render::LAYER_INTERFACE);
    MultiDraws calls;
    // Three sprites with tiles of another texture between them, those
    // below the screen: the sprites are one run, issued in one call.
    for (int i = 0; i < 3; ++i) {
        render->drawSprite(onScreen(20.0f + 20.0f * static_cast<float>(i), 30.0f), sprite);
        render->drawImage(onScreen(20.0f, below), tile);
    }
    render->flush();
    EXPECT_EQ(1, MultiDraws::count);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(255, interfacePixel(20 + 20 * i, 24).a) << i;
}

TEST_F(BatchTest, AWaitingDrawIsIssuedBeforeItsTextureGoes)
{
    TexturePtr red = makeTexture(4, 4, std::vector<Rgba>(16, RED));
    ImagePtr image = ImageManager::getInstance().get(red);
    render->setLayer(Render::LAYER_INTERFACE);
    render->drawImage(onScreen(10, 10), image);
    // The last handles go: the texture is deleted at once, its draw first.
    image.reset();
    red.reset();
    EXPECT_EQ(RED, interfacePixel(11, 11));
}

TEST_F(BatchTest, AWaitingDrawKeepsThePixelsItsTextureHadWhenAskedFor)
{
    TexturePtr texture = makeTexture(4, 4, std::vector<Rgba>(16, RED));
    BitmapPtr green = BitmapManager::getInstance().get(4, 4);
    ASSERT_TRUE(texture && green);
    const std::vector<uint8_t> bytes = bytesOf(std::vector<Rgba>(16, GREEN));
    std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(green->getSurface()->pixels));
    render->setLayer(Render::LAYER_INTERFACE);
    render->drawTexture(onScreen(10, 10), texture);
    ASSERT_TRUE(TextureManager::getInstance().get(*texture, *green));
    render->drawTexture(onScreen(20, 10), texture);
    EXPECT_EQ(RED, interfacePixel(11, 11));
    EXPECT_EQ(GREEN, interfacePixel(21, 11));
}

TEST_F(BatchTest, AWaitingDrawKeepsTheSamplingItsGlTextureHadWhenAskedFor)
{
    // A red and a green texel, sampled linearly: magnified four times, the
    // fourth pixel of a row mixes the two; sampled nearest, it is red.
    const std::vector<uint8_t> texels = bytesOf({ RED, GREEN });
    GLuint id = 0;
    const GLint bound = integer(GL_TEXTURE_BINDING_2D);
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    // The draw that takes a GL name as it is: a frame buffer's picture.
    FrameBuffer picture;
    picture.width = 2;
    picture.height = 1;
    picture.colorTexture = id;
    Orientation at = onScreen(10, 10);
    at.scale = Vec4(4, 1, 4, 0);
    render->setLayer(Render::LAYER_INTERFACE);
    render->drawFrameBuffer(at, picture);
    // The record takes the name over with the manager's nearest sampling.
    TexturePtr texture = TextureManager::getInstance().get(id, 2, 1);
    ASSERT_TRUE(texture);
    at.position = Vec4(40, 10, 0, 0);
    render->drawFrameBuffer(at, picture);
    const Rgba mixed = interfacePixel(13, 11);
    EXPECT_TRUE(mixed.r > 0 && mixed.r < 255 && mixed.g > 0 && mixed.g < 255) << mixed;
    EXPECT_EQ(RED, interfacePixel(43, 11));
}
