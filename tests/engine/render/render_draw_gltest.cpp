// The renderer's draw calls, read back from the frame buffers: where a
// sprite, image, frame buffer, line, polygon or vertex buffer lands, which
// way up, in which colour, and what GL state each draw leaves. The sprites
// are files the tests write, with sheets of a few flat colours.
#include "engine/render/render.h"

#include "engine/graphics/imagemanager.h"
#include "engine/graphics/spriteinstance.h"
#include "engine/math/camera.h"
#include "engine/math/orientation.h"
#include "engine/render/shader.h"
#include "support/allocationcounter.h"
#include "support/glfixture.h"
#include "support/pngwriter.h"
#include "support/tempdir.h"

#include <string>
#include <vector>

using Engine::Graphics::ImageManager;
using Engine::Graphics::ImagePtr;
using Engine::Graphics::SpriteInstance;
using Engine::Math::Orientation;
using Engine::Render::FrameBuffer;
using Engine::Render::Render;
using Engine::Render::TexturePtr;
using Engine::Render::VertexBuffer;

namespace {

// The GL entry points whose calls a test counts, through GLEW's pointers.
struct Calls {
    static inline int matrices = 0;
    static inline int vectors = 0;
    static inline int programs = 0;
    static inline int multiDraws = 0;
    static inline PFNGLUNIFORMMATRIX4FVPROC matrix = nullptr;
    static inline PFNGLUNIFORM4FVPROC vector = nullptr;
    static inline PFNGLUSEPROGRAMPROC program = nullptr;
    static inline PFNGLMULTIDRAWARRAYSPROC multiDraw = nullptr;

    static void GLAPIENTRY countMatrix(GLint l, GLsizei n, GLboolean t, const GLfloat* v)
    {
        ++matrices;
        matrix(l, n, t, v);
    }
    static void GLAPIENTRY countVector(GLint l, GLsizei n, const GLfloat* v)
    {
        ++vectors;
        vector(l, n, v);
    }
    static void GLAPIENTRY countProgram(GLuint p)
    {
        ++programs;
        program(p);
    }
    static void GLAPIENTRY countMultiDraw(GLenum mode, const GLint* first, const GLsizei* count, GLsizei n)
    {
        ++multiDraws;
        multiDraw(mode, first, count, n);
    }

    Calls()
    {
        matrices = vectors = programs = multiDraws = 0;
        matrix = __glewUniformMatrix4fv;
        vector = __glewUniform4fv;
        program = __glewUseProgram;
        multiDraw = __glewMultiDrawArrays;
        __glewUniformMatrix4fv = countMatrix;
        __glewUniform4fv = countVector;
        __glewUseProgram = countProgram;
        __glewMultiDrawArrays = countMultiDraw;
    }
    ~Calls()
    {
        __glewUniformMatrix4fv = matrix;
        __glewUniform4fv = vector;
        __glewUseProgram = program;
        __glewMultiDrawArrays = multiDraw;
    }
};

std::vector<uint8_t> bytesOf(const std::vector<Rgba>& pixels)
{
    std::vector<uint8_t> bytes;
    for (const Rgba& p : pixels)
        bytes.insert(bytes.end(), { p.r, p.g, p.b, p.a });
    return bytes;
}

// A program drawing the layer texture bound to "u_layer" (unit 1) tinted.
const char* const LAYER_SHADER = R"(#pragma dravnoke vertex
#version 330 core
layout(std140) uniform Uniforms {
    mat4 view;
    mat4 projection;
};
uniform mat4 u_model;
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
out vec2 v_uv;
void main()
{
    v_uv = a_uv;
    gl_Position = projection * view * u_model * vec4(a_position, 1.0);
}
#pragma dravnoke fragment
#version 330 core
uniform sampler2D u_layer;
uniform vec4 u_color;
in vec2 v_uv;
out vec4 o_color;
void main()
{
    o_color = texture(u_layer, v_uv) * u_color;
}
)";

class DrawTest : public GLTest {
protected:
    Render* render = Render::getInstance();
    TempDir dir;

    // The sheet of the test sprite, 16 x 8: frame 0 (x 0..7) in quarters,
    // red top left, green top right, blue bottom left, white bottom right;
    // frame 1 (x 8..15) yellow.
    void SetUp() override
    {
        GLTest::SetUp();
        std::vector<Rgba> sheet;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                sheet.push_back(x >= 8 ? YELLOW : y < 4 ? (x < 4 ? RED : GREEN) : (x < 4 ? BLUE : WHITE));
        ASSERT_FALSE(
            dir.write("sheet.png", PngWriter::encode(16, 8, PngWriter::RGBA, bytesOf(sheet))).empty());
        std::vector<Rgba> cyan(4, CYAN);
        ASSERT_FALSE(dir.write("cyan.png", PngWriter::encode(2, 2, PngWriter::RGBA, bytesOf(cyan))).empty());
        ASSERT_FALSE(dir.write("layer.glsl", LAYER_SHADER).empty());
    }

    // Whether vertex array 0, which every draw of a buffer other than the
    // renderer's own uses, has its four attributes disabled. (The renderer's
    // quads, lines and polygons keep a vertex array of their own bound from
    // one to the next.) Binds back the array it found.
    static bool plainArrayDisabled()
    {
        const GLint bound = integer(GL_VERTEX_ARRAY_BINDING);
        glBindVertexArray(0);
        bool disabled = true;
        for (GLuint attribute = 0; attribute < 4; ++attribute) {
            GLint enabled = 1;
            glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
            disabled = disabled && enabled == 0;
        }
        glBindVertexArray(static_cast<GLuint>(bound));
        return disabled;
    }

    // A sprite of two frames at 10 frames per second, each anchored at its
    // bottom centre (offset 4, 8); `head` goes into the sprite element.
    std::string spriteFile(const std::string& name, const std::string& head = "",
        const std::string& images = "<image>sheet.png</image>")
    {
        return dir.write(name, "<sprite name=\"t\"" + head + ">" + images + R"(
  <animation name="walk">
    <direction name="down" fps="10" loopto="0">
      <frame x="0" y="0" w="8" h="8" offsetx="4" offsety="8"/>
      <frame x="8" y="0" w="8" h="8" offsetx="4" offsety="8"/>
    </direction>
  </animation>
</sprite>)");
    }
};

} // namespace

TEST_F(DrawTest, ASpriteHangsFromItsAnchorUprightAndAnimates)
{
    SpriteInstance sprite(spriteFile("walk.xml"));
    ASSERT_NE(nullptr, sprite.sprite);
    render->setLayer(Render::LAYER_INTERFACE);
    render->drawSprite(onScreen(100, 50), sprite);

    // The anchor (4, 8) of the 8 x 8 frame lies on (100, 50).
    EXPECT_EQ(RED, interfacePixel(96, 42));
    EXPECT_EQ(GREEN, interfacePixel(103, 42));
    EXPECT_EQ(BLUE, interfacePixel(96, 49));
    EXPECT_EQ(WHITE, interfacePixel(103, 49));
    EXPECT_EQ(NOTHING, interfacePixel(95, 45));
    EXPECT_EQ(NOTHING, interfacePixel(104, 45));
    EXPECT_EQ(NOTHING, interfacePixel(100, 41));
    EXPECT_EQ(NOTHING, interfacePixel(100, 50));

    sprite.update(0.15f);
    render->drawSprite(onScreen(200, 50), sprite);
    EXPECT_EQ(YELLOW, interfacePixel(196, 42));
    EXPECT_EQ(YELLOW, interfacePixel(203, 49));
    EXPECT_EQ(NOTHING, interfacePixel(204, 49));
}

TEST_F(DrawTest, ASpriteStandsAsABillboardInTheWorld)
{
    SpriteInstance sprite(spriteFile("stand.xml"));
    ASSERT_NE(nullptr, sprite.sprite);
    const FrameBuffer& screen = render->getScreenBuffer();
    Camera camera = orbitCamera();
    render->applyCamera(camera);

    const Vec4 at(40, 20, 0, 0);
    render->drawSprite(Orientation(camera, at), sprite);

    // Standing on its anchor, facing the camera at its pixel size.
    const Vec4 foot = camera.project(at);
    const int x = static_cast<int>(foot.x);
    const int y = screen.height - static_cast<int>(foot.y);
    EXPECT_EQ(RED, screenPixel(x - 3, y - 6));
    EXPECT_EQ(GREEN, screenPixel(x + 2, y - 6));
    EXPECT_EQ(BLUE, screenPixel(x - 3, y - 2));
    EXPECT_EQ(WHITE, screenPixel(x + 2, y - 2));
    EXPECT_EQ(NOTHING, screenPixel(x, y + 2));
    EXPECT_EQ(NOTHING, screenPixel(x, y - 10));
}

TEST_F(DrawTest, AnImageShowsItsRectangleOfTheTexture)
{
    // 64 x 16 in four cells; the third cell's first and last columns are
    // marked, so a shifted rectangle shows.
    std::vector<Rgba> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
            pixels.push_back(x == 32 ? YELLOW
                    : x == 47        ? MAGENTA
                    : x < 16         ? RED
                    : x < 32         ? GREEN
                    : x < 48         ? BLUE
                                     : WHITE);
    TexturePtr texture = makeTexture(64, 16, pixels);
    ImagePtr image = ImageManager::getInstance().get(texture, 32, 0, 16, 16, "");
    ASSERT_TRUE(image);

    render->setLayer(Render::LAYER_INTERFACE);
    render->drawImage(onScreen(200, 100), image);
    EXPECT_EQ(YELLOW, interfacePixel(200, 100));
    EXPECT_EQ(BLUE, interfacePixel(201, 108));
    EXPECT_EQ(MAGENTA, interfacePixel(215, 115));
    EXPECT_EQ(NOTHING, interfacePixel(199, 108));
    EXPECT_EQ(NOTHING, interfacePixel(216, 108));
    EXPECT_EQ(NOTHING, interfacePixel(208, 116));
}

TEST_F(DrawTest, AFrameBufferShowsItsFirstRowOnTop)
{
    // Rows 0 to 3 of the buffer red, 4 to 7 green.
    FrameBuffer buffer;
    ASSERT_TRUE(buffer.init(8, 8, FrameBuffer::COLOR));
    glBindFramebuffer(GL_FRAMEBUFFER, buffer.fbo);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 8, 4);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, 4, 8, 4);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, render->getScreenBuffer().fbo);

    render->setLayer(Render::LAYER_INTERFACE);
    render->drawFrameBuffer(onScreen(300, 100), buffer);
    EXPECT_EQ(RED, interfacePixel(301, 101));
    EXPECT_EQ(GREEN, interfacePixel(306, 106));
    EXPECT_EQ(NOTHING, interfacePixel(308, 104));
    EXPECT_EQ(NOTHING, interfacePixel(304, 108));
    buffer.free();
}

TEST_F(DrawTest, TheTintReachesSpritesAndImagesButNotLinesAndPolygons)
{
    SpriteInstance sprite(spriteFile("tint.xml"));
    ASSERT_NE(nullptr, sprite.sprite);
    TexturePtr white = makeTexture(4, 4, std::vector<Rgba>(16, WHITE));
    ImagePtr image = ImageManager::getInstance().get(white);

    render->setLayer(Render::LAYER_INTERFACE);
    render->setColor(Vec4(1.0f, 0.25f, 0.25f, 1.0f));
    render->drawSprite(onScreen(100, 50), sprite);
    render->drawImage(onScreen(120, 42), image);
    render->drawLine(Vec4(140, 45, 0), Vec4(160, 45, 0), Vec4(0, 1, 0, 1));
    render->drawPolygon({ Vec4(170, 40, 0), Vec4(180, 40, 0), Vec4(180, 50, 0), Vec4(170, 50, 0) },
        Vec4(0, 0, 1, 1), Vec4(0, 0, 1, 1));

    for (const Rgba& tinted : { interfacePixel(103, 49), interfacePixel(121, 43) }) {
        EXPECT_EQ(255, tinted.r);
        EXPECT_NEAR(64, tinted.g, 1);
        EXPECT_NEAR(64, tinted.b, 1);
        EXPECT_EQ(255, tinted.a);
    }
    EXPECT_EQ(GREEN, interfacePixel(150, 45));
    EXPECT_EQ(BLUE, interfacePixel(175, 45));
    // The tint is still the top state's.
    EXPECT_EQ(Vec4(1.0f, 0.25f, 0.25f, 1.0f), render->getColor());
}

TEST_F(DrawTest, ALineIsFourPixelsWideAndLeavesTheStateAsItWas)
{
    const GLint program = integer(GL_CURRENT_PROGRAM);
    render->setLayer(Render::LAYER_INTERFACE);
    render->drawLine(Vec4(20, 200, 0), Vec4(80, 200, 0), Vec4(1, 0, 0, 1));

    // Two pixels on either side of y 200.
    for (int y = 198; y < 202; ++y)
        EXPECT_EQ(RED, interfacePixel(50, y)) << y;
    EXPECT_EQ(NOTHING, interfacePixel(50, 196));
    EXPECT_EQ(NOTHING, interfacePixel(50, 203));
    EXPECT_EQ(NOTHING, interfacePixel(15, 200));
    EXPECT_EQ(NOTHING, interfacePixel(85, 200));

    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(1.0f, width);
    EXPECT_EQ(program, integer(GL_CURRENT_PROGRAM));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(plainArrayDisabled());
    EXPECT_EQ(Render::LAYER_INTERFACE, render->getState().layer);
}

TEST_F(DrawTest, APolygonDrawsItsOutlineThenItsFill)
{
    const GLint program = integer(GL_CURRENT_PROGRAM);
    render->setLayer(Render::LAYER_INTERFACE);
    // Through pixel centres, so the outline lies on whole pixel rows and columns.
    const std::vector<Vec4> box { Vec4(10.5f, 10.5f, 0), Vec4(50.5f, 10.5f, 0), Vec4(50.5f, 30.5f, 0),
        Vec4(10.5f, 30.5f, 0) };
    render->drawPolygon(box, Vec4(1, 0, 0, 1), Vec4(0, 0, 0, 0));
    // With a clear fill only the closed outline shows, all four edges.
    EXPECT_EQ(RED, interfacePixel(30, 10));
    EXPECT_EQ(RED, interfacePixel(50, 20));
    EXPECT_EQ(RED, interfacePixel(30, 30));
    EXPECT_EQ(RED, interfacePixel(10, 20));
    EXPECT_EQ(NOTHING, interfacePixel(30, 20));
    EXPECT_EQ(NOTHING, interfacePixel(30, 9));

    // The fan from the centre fills the whole rectangle, corners too.
    const std::vector<Vec4> other { Vec4(100, 10, 0), Vec4(140, 10, 0), Vec4(140, 30, 0), Vec4(100, 30, 0) };
    render->drawPolygon(other, Vec4(1, 0, 0, 1), Vec4(0, 1, 0, 1));
    const int inside[][2] = { { 120, 20 }, { 101, 11 }, { 138, 11 }, { 138, 28 }, { 101, 28 } };
    for (const auto& p : inside)
        EXPECT_EQ(GREEN, interfacePixel(p[0], p[1])) << p[0] << ", " << p[1];
    EXPECT_EQ(NOTHING, interfacePixel(141, 20));
    EXPECT_EQ(NOTHING, interfacePixel(120, 31));

    // No points, nothing drawn.
    render->drawPolygon({}, Vec4(1, 0, 0, 1), Vec4(1, 0, 0, 1));

    EXPECT_EQ(program, integer(GL_CURRENT_PROGRAM));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(plainArrayDisabled());
}

TEST_F(DrawTest, ASpriteProgramStaysCurrentUntilPresentAndItsLayerIsBoundEveryTime)
{
    const GLint defaultProgram = integer(GL_CURRENT_PROGRAM);
    SpriteInstance sprite(spriteFile("layer.xml", " shader=\"layer.glsl\"",
        "<image>sheet.png</image><image name=\"u_layer\">cyan.png</image>"));
    ASSERT_NE(nullptr, sprite.sprite);
    ASSERT_TRUE(sprite.shader.shader);

    render->setLayer(Render::LAYER_INTERFACE);
    render->drawSprite(onScreen(100, 50), sprite);
    EXPECT_EQ(CYAN, interfacePixel(96, 42));
    EXPECT_EQ(CYAN, interfacePixel(103, 49));
    const GLint spriteProgram = integer(GL_CURRENT_PROGRAM);
    EXPECT_EQ(static_cast<GLint>(sprite.shader.shader->getProgram()), spriteProgram);

    // The next draw with the top state's program uses the sprite's: the
    // image comes out in the layer's colour.
    TexturePtr red = makeTexture(4, 4, std::vector<Rgba>(16, RED));
    render->drawImage(onScreen(120, 50), ImageManager::getInstance().get(red));
    EXPECT_EQ(CYAN, interfacePixel(121, 51));

    // Something else on unit 1 in between: the sprite binds its layer again.
    render->bindTexture(1, red);
    render->drawSprite(onScreen(140, 50), sprite);
    EXPECT_EQ(CYAN, interfacePixel(140, 45));

    render->present();
    EXPECT_EQ(defaultProgram, integer(GL_CURRENT_PROGRAM));
}

TEST_F(DrawTest, DrawingSpritesAndBarsAgainAllocatesNothingAndGivesEachItsPlaceAndTint)
{
    SpriteInstance sprite(spriteFile("many.xml"));
    ASSERT_NE(nullptr, sprite.sprite);
    render->setLayer(Render::LAYER_INTERFACE);
    const Vec4 white(1, 1, 1, 1);
    const Vec4 red(1.0f, 0.25f, 0.25f, 1.0f);
    std::vector<Vec4> bar(4);
    // A row of sprites, every other one tinted, each with a bar under it as
    // the units have; then what the row has drawn is issued.
    auto row = [&](float y) {
        for (int i = 0; i < 100; ++i) {
            const float x = static_cast<float>(20 + 10 * i);
            render->setColor(i % 2 ? red : white);
            render->drawSprite(onScreen(x, y), sprite);
            render->setColor(white);
            bar = { Vec4(x - 4, y + 2, 0), Vec4(x + 4, y + 2, 0), Vec4(x + 4, y + 4, 0),
                Vec4(x - 4, y + 4, 0) };
            render->drawPolygon(bar, Vec4(0, 0, 0, 0), Vec4(0, 1, 0, 1));
        }
    };
    // The driver and the renderer make what they need on the first row.
    row(20);
    render->flush();

    AllocationCounter counter;
    Calls calls;
    row(40);
    // The draws wait: no program switch, no uniform and no draw per sprite
    // or bar, their places and tints go with their vertices.
    EXPECT_EQ(0, Calls::programs);
    EXPECT_EQ(0, Calls::matrices);
    EXPECT_EQ(0, Calls::vectors);
    EXPECT_EQ(0, Calls::multiDraws);
    render->flush();
    EXPECT_EQ(0, counter.stop());
    // Issued, GL has the top state's program current again.
    EXPECT_EQ(static_cast<GLint>(render->getState().shader->getProgram()), integer(GL_CURRENT_PROGRAM));

    for (int i : { 0, 1, 50, 99 }) {
        const int x = 20 + 10 * i;
        // The anchor (4, 8) of the 8 x 8 frame lies on (x, 40); white
        // bottom right, tinted on every other sprite.
        const Rgba corner = interfacePixel(x + 2, 38);
        EXPECT_EQ(255, corner.r) << i;
        EXPECT_NEAR(i % 2 ? 64 : 255, corner.g, 1) << i;
        EXPECT_EQ(RED, interfacePixel(x - 4, 32)) << i;
        EXPECT_EQ(NOTHING, interfacePixel(x + 5, 36)) << i;
        EXPECT_EQ(GREEN, interfacePixel(x, 43)) << i;
    }
}

TEST_F(DrawTest, ATintChangedBehindTheRenderersBackIsGivenAgainAtTheNextDraw)
{
    ImagePtr image = ImageManager::getInstance().get(makeTexture(4, 4, std::vector<Rgba>(16, WHITE)));
    render->setLayer(Render::LAYER_INTERFACE);
    render->drawImage(onScreen(10, 10), image);
    const GLint program = integer(GL_CURRENT_PROGRAM);
    glUniform4f(glGetUniformLocation(static_cast<GLuint>(program), "u_color"), 0, 0, 0, 0);

    render->drawImage(onScreen(20, 10), image);
    EXPECT_EQ(WHITE, interfacePixel(11, 11));
    EXPECT_EQ(WHITE, interfacePixel(21, 11));
}

TEST_F(DrawTest, AVertexBufferDrawsItsUploadedQuadsOrARangeOfThem)
{
    TexturePtr texture = makeTexture(4, 4, std::vector<Rgba>(16, MAGENTA));
    VertexBuffer buffer;
    Orientation left = Orientation::PLANE_XY;
    Orientation right = Orientation::PLANE_XY;
    right.position = Vec4(10, 0, 0, 0);
    ASSERT_TRUE(buffer.addTexture(left, texture));
    ASSERT_TRUE(buffer.addTexture(right, texture));
    ASSERT_TRUE(buffer.finalize());

    render->setLayer(Render::LAYER_INTERFACE);
    // Right after the renderer's own vertices, which have a vertex array of
    // their own.
    render->drawPolygon({ Vec4(0, 0, 0), Vec4(1, 0, 0), Vec4(1, 1, 0) }, Vec4(), Vec4());
    render->bindTexture(0, texture);
    render->drawVertexBuffer(onScreen(300, 300), buffer);
    EXPECT_EQ(MAGENTA, interfacePixel(301, 301));
    EXPECT_EQ(MAGENTA, interfacePixel(311, 301));
    EXPECT_EQ(NOTHING, interfacePixel(305, 301));

    render->drawVertexBuffer(onScreen(300, 320), buffer, 4, 8);
    EXPECT_EQ(NOTHING, interfacePixel(301, 321));
    EXPECT_EQ(MAGENTA, interfacePixel(311, 321));
    // Ranges outside the buffer are cut to it.
    render->drawVertexBuffer(onScreen(300, 340), buffer, -4, 99);
    EXPECT_EQ(MAGENTA, interfacePixel(301, 341));
    EXPECT_EQ(MAGENTA, interfacePixel(311, 341));

    // Vertices added but not uploaded are not drawn, and neither is the rest.
    ASSERT_TRUE(buffer.addTexture(left, texture));
    render->drawVertexBuffer(onScreen(300, 360), buffer);
    EXPECT_EQ(NOTHING, interfacePixel(301, 361));
    GLint enabled = 1;
    glGetVertexAttribiv(2, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(0, enabled);
    buffer.clear();
}

TEST_F(DrawTest, ManyDifferentQuadsInARowEachShowTheirOwnVertices)
{
    // More quads than the scratch buffer holds at once, every one with other
    // texture coordinates than the one before.
    TexturePtr texture = makeTexture(2, 1, { RED, GREEN });
    render->setLayer(Render::LAYER_INTERFACE);
    const int count = 2500;
    for (int i = 0; i < count; ++i) {
        const Orientation at = onScreen(static_cast<float>(i % 50 * 2), static_cast<float>(400 + i / 50 * 2));
        render->drawTextureRegion(at, texture, static_cast<float>(i % 2), 0, 1, 1);
    }
    int wrong = 0;
    for (int i = 0; i < count; ++i) {
        if (interfacePixel(i % 50 * 2, 400 + i / 50 * 2) != (i % 2 ? GREEN : RED))
            ++wrong;
    }
    EXPECT_EQ(0, wrong);
    EXPECT_EQ(NOTHING, interfacePixel(1, 401));
}
