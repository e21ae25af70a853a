#include "engine/render/render.h"

#include "engine/math/camera.h"
#include "engine/math/orientation.h"
#include "engine/render/opengl.h"
#include "support/glfixture.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <string>
#include <vector>

using Engine::Math::Orientation;
using Engine::Render::FrameBuffer;
using Engine::Render::Render;
using Engine::Render::ShaderBinding;
using Engine::Render::TexturePtr;
using Engine::Render::Uniform;
namespace OpenGL = Engine::Render::OpenGL;

namespace {

// The vertex half every test shader shares: placed like the default image
// shader, texture coordinates passed on.
const std::string VERTEX = "#pragma dravnoke vertex\n"
                           "#version 330 core\n"
                           "layout(std140) uniform Uniforms { mat4 view; mat4 projection; };\n"
                           "uniform mat4 u_model;\n"
                           "layout(location = 0) in vec3 a_position;\n"
                           "layout(location = 1) in vec2 a_uv;\n"
                           "out vec2 v_uv;\n"
                           "void main()\n"
                           "{\n"
                           "    v_uv = a_uv;\n"
                           "    gl_Position = projection * view * u_model * vec4(a_position, 1.0);\n"
                           "}\n"
                           "#pragma dravnoke fragment\n"
                           "#version 330 core\n";

// Paints with the light's colour scaled by the z of the direction towards it.
const std::string LIT = VERTEX
    + "layout(std140) uniform Light { vec4 towardsLight; vec4 lightColour; };\n"
      "out vec4 o_color;\n"
      "void main() { o_color = vec4(lightColour.rgb * towardsLight.z, 1.0); }\n";

// Multiplies the picture by the binding's u_tint, and its green by whether
// "time" came.
const std::string TINT = VERTEX
    + "uniform sampler2D u_texture;\n"
      "uniform vec4 u_tint;\n"
      "uniform vec4 u_color;\n"
      "uniform int time;\n"
      "in vec2 v_uv;\n"
      "out vec4 o_color;\n"
      "void main()\n"
      "{\n"
      "    float timed = time > 0 ? 1.0 : 0.0;\n"
      "    o_color = texture(u_texture, v_uv) * u_tint * vec4(1.0, timed, 1.0, 1.0) * u_color;\n"
      "}\n";

// Every test leaves the window as the fixture made it: windowed, at its
// first size, buffers of that size, no screen shader, no light, no debug
// output.
class RenderWindowTest : public GLTest {
protected:
    Render* render = Render::getInstance();
    int firstWidth = 0;
    int firstHeight = 0;

    void SetUp() override
    {
        GLTest::SetUp();
        render->getWindowSize(&firstWidth, &firstHeight);
        ASSERT_EQ(Render::WINDOWED, render->getWindowMode());
        ASSERT_EQ(firstWidth, render->getScreenWidth());
        ASSERT_EQ(firstHeight, render->getScreenHeight());
    }

    void TearDown() override
    {
        if (!render->getWindow())
            return;
        OpenGL::setDebugOutput(false);
        render->clearScreenShader();
        render->setLightOff();
        if (render->getWindowMode() != Render::WINDOWED || render->getScreenWidth() != firstWidth
            || render->getScreenHeight() != firstHeight || render->getWidth() != firstWidth
            || render->getHeight() != firstHeight) {
            EXPECT_TRUE(render->setResolution(firstWidth, firstHeight, Render::WINDOWED));
        }
        // Two frames: the software GL takes a new window size at a swap.
        render->present();
        render->present();
        EXPECT_EQ(firstWidth, render->getWidth());
        EXPECT_EQ(firstHeight, render->getHeight());
    }

    // Fills the current target with one colour behind the renderer's back.
    static void fill(float r, float g, float b, float a)
    {
        glClearColor(r, g, b, a);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0, 0, 0, 0);
    }
    bool desktopFullscreen() const
    {
        const Uint32 flags = SDL_GetWindowFlags(render->getWindow());
        return (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
};

} // namespace

TEST_F(RenderWindowTest, SwitchesBetweenTheWindowAndTheFullScreenModes)
{
    const int bufferWidth = render->getScreenWidth();
    const int bufferHeight = render->getScreenHeight();
    LogCapture cap(31);

    ASSERT_TRUE(render->setFullscreen(Render::FULLSCREEN_DESKTOP));
    EXPECT_EQ(std::vector<std::string> { "INFO: Render.setFullscreen: Przełączanie na pełny ekran w oknie" },
        cap.messages());
    EXPECT_EQ(Render::FULLSCREEN_DESKTOP, render->getWindowMode());
    EXPECT_TRUE(desktopFullscreen());

    // The mode it is in already: true at once, nothing written.
    cap.clear();
    EXPECT_TRUE(render->setFullscreen(Render::FULLSCREEN_DESKTOP));
    EXPECT_TRUE(cap.messages().empty());

    // A mode outside the three is refused and changes nothing.
    EXPECT_FALSE(render->setFullscreen(7));
    EXPECT_EQ(
        std::vector<std::string> { "ERR: Render.setFullscreen: Nie udalo sie przelaczyc z/na pelny ekran" },
        cap.messages());
    EXPECT_EQ(Render::FULLSCREEN_DESKTOP, render->getWindowMode());

    // Toggling: any full screen goes to the window, the window to the desktop's full screen.
    const struct {
        bool toggle;
        int mode;
        int expected;
        const char* line;
    } steps[] = {
        { true, 0, Render::WINDOWED, "INFO: Render.setFullscreen: Przełączanie na okno" },
        { true, 0, Render::FULLSCREEN_DESKTOP,
            "INFO: Render.setFullscreen: Przełączanie na pełny ekran w oknie" },
        { false, Render::FULLSCREEN, Render::FULLSCREEN,
            "INFO: Render.setFullscreen: Przełączanie na pełny ekran" },
        { true, 0, Render::WINDOWED, "INFO: Render.setFullscreen: Przełączanie na okno" },
        { true, 0, Render::FULLSCREEN_DESKTOP,
            "INFO: Render.setFullscreen: Przełączanie na pełny ekran w oknie" },
    };
    for (const auto& step : steps) {
        cap.clear();
        EXPECT_TRUE(step.toggle ? render->toggleFullscreen() : render->setFullscreen(step.mode));
        EXPECT_EQ(std::vector<std::string> { step.line }, cap.messages());
        EXPECT_EQ(step.expected, render->getWindowMode());
        const Uint32 flags = SDL_GetWindowFlags(render->getWindow());
        EXPECT_EQ(step.expected != Render::WINDOWED, (flags & SDL_WINDOW_FULLSCREEN) != 0) << step.line;
    }
    EXPECT_TRUE(desktopFullscreen());

    // The buffers keep their size; the picture still fills the window of their size.
    EXPECT_EQ(bufferWidth, render->getScreenWidth());
    EXPECT_EQ(bufferHeight, render->getScreenHeight());
    EXPECT_EQ(bufferWidth, render->getInterfaceBuffer().width);
    render->setLayer(Render::LAYER_INTERFACE);
    render->drawTexture(onScreen(30, 40), quarters());
    render->present();
    EXPECT_EQ(RED, windowPixel(31, 41));
    EXPECT_EQ(WHITE, windowPixel(36, 46));
    EXPECT_EQ(BLACK, windowPixel(29, 41));
}

TEST_F(RenderWindowTest, ARefusedSwitchKeepsTheModeAndAFailedResizeKeepsTheBuffers)
{
    // Without a window the windowing library refuses every switch.
    render->free();
    {
        LogCapture cap(7);
        EXPECT_FALSE(render->setFullscreen(Render::FULLSCREEN_DESKTOP));
        EXPECT_EQ(Render::WINDOWED, render->getWindowMode());
        EXPECT_FALSE(render->setResolution(800, 600, Render::FULLSCREEN_DESKTOP));
        EXPECT_EQ(Render::WINDOWED, render->getWindowMode());
        EXPECT_EQ((std::vector<std::string> {
                      "INFO: Render.setFullscreen: Przełączanie na pełny ekran w oknie",
                      "ERR: Render.setFullscreen: Nie udalo sie przelaczyc z/na pelny ekran",
                      "INFO: Render.setResolution: Zmiana rozdzielczości na 800x600px",
                      "ERR: Render.setResolution: Nie udalo sie zmienic rozmiaru buforow na 800x600px",
                  }),
            cap.messages());
    }
    ASSERT_TRUE(render->init(firstWidth, firstHeight, "Tulbenki", "image/icon.png", Render::WINDOWED));
    GLFixture::keepWindowContents();

    // Sizes no frame buffer can have: nothing changes, not even the window.
    const int tooWide = render->getMaxTextureSize() * 4;
    const struct {
        int width, height;
    } sizes[] = { { 0, 480 }, { 640, -1 }, { tooWide, 16 } };
    for (const auto& size : sizes) {
        LogCapture cap(1);
        EXPECT_FALSE(render->setResolution(size.width, size.height, Render::FULLSCREEN_DESKTOP));
        EXPECT_TRUE(cap.has("ERR: Render.setResolution: Nie udalo sie zmienic rozmiaru buforow na "
            + std::to_string(size.width) + "x" + std::to_string(size.height) + "px"));
        EXPECT_EQ(Render::WINDOWED, render->getWindowMode());
        EXPECT_EQ(firstWidth, render->getWidth());
        EXPECT_EQ(firstHeight, render->getHeight());
        EXPECT_EQ(firstWidth, render->getScreenWidth());
        EXPECT_EQ(firstHeight, render->getInterfaceBuffer().height);
        // Still drawing into the screen buffer it had.
        EXPECT_EQ(static_cast<GLint>(render->getScreenBuffer().fbo), integer(GL_DRAW_FRAMEBUFFER_BINDING));
        EXPECT_EQ(static_cast<GLint>(render->getScreenBuffer().fbo), integer(GL_READ_FRAMEBUFFER_BINDING));
    }
}

TEST_F(RenderWindowTest, AResolutionChangeInTheWindowResizesWindowBuffersAndInterfaceCamera)
{
    render->setLayer(Render::LAYER_INTERFACE);
    {
        LogCapture cap(7);
        ASSERT_TRUE(render->setResolution(640, 480, Render::WINDOWED));
        EXPECT_EQ(
            std::vector<std::string> { "INFO: Render.setResolution: Zmiana rozdzielczości na 640x480px" },
            cap.messages());
    }
    int width = 0;
    int height = 0;
    render->getWindowSize(&width, &height);
    EXPECT_EQ(640, width);
    EXPECT_EQ(480, height);
    render->getScreenSize(&width, &height);
    EXPECT_EQ(640, width);
    EXPECT_EQ(480, height);
    EXPECT_EQ(640, render->getInterfaceBuffer().width);
    EXPECT_EQ(480, render->getInterfaceBuffer().height);
    EXPECT_EQ(Render::WINDOWED, render->getWindowMode());

    // Mid-frame on the interface layer: its new buffer is bound, and the
    // interface camera spans the new size.
    EXPECT_EQ(static_cast<GLint>(render->getInterfaceBuffer().fbo), integer(GL_DRAW_FRAMEBUFFER_BINDING));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(640, viewport[2]);
    EXPECT_EQ(480, viewport[3]);
    TexturePtr texture = quarters();
    render->drawTexture(onScreen(628, 468), texture);
    const FrameBuffer& ui = render->getInterfaceBuffer();
    EXPECT_EQ(RED, readPixel(ui.fbo, ui.height, 629, 469));
    EXPECT_EQ(WHITE, readPixel(ui.fbo, ui.height, 635, 475));

    // The software GL of the tests takes a new window size at a swap: the
    // frame of the change goes to the old size, as a running game would see.
    render->present();
    render->setLayer(Render::LAYER_INTERFACE);
    render->drawTexture(onScreen(628, 468), texture);
    render->setLayer(Render::LAYER_WORLD);
    Camera camera = pixelCamera();
    render->applyCamera(camera);
    render->drawTextureRegion(onScreen(10, 10), texture, 4, 0, 4, 4); // green
    render->present();

    // Unscaled, the whole window is the whole picture.
    EXPECT_EQ(GREEN, windowPixel(11, 11));
    EXPECT_EQ(RED, windowPixel(629, 469));
    EXPECT_EQ(WHITE, windowPixel(635, 475));
    EXPECT_EQ(BLACK, windowPixel(627, 469));
}

TEST_F(RenderWindowTest, AResolutionChangeInTheDesktopFullScreenIsLetterboxed)
{
    ASSERT_TRUE(render->setFullscreen(Render::FULLSCREEN_DESKTOP));
    int windowWidth = 0;
    int windowHeight = 0;
    render->getWindowSize(&windowWidth, &windowHeight);
    {
        LogCapture cap(7);
        ASSERT_TRUE(render->setResolution(800, 400, Render::FULLSCREEN_DESKTOP));
        EXPECT_EQ(
            std::vector<std::string> { "INFO: Render.setResolution: Zmiana rozdzielczości na 800x400px" },
            cap.messages());
    }
    EXPECT_EQ(800, render->getScreenWidth());
    EXPECT_EQ(400, render->getScreenHeight());
    // The window keeps the desktop's size; the picture is fitted into it.
    EXPECT_EQ(windowWidth, render->getWidth());
    EXPECT_EQ(windowHeight, render->getHeight());
    const Render::Placement place
        = Render::placePicture(Render::FULLSCREEN_DESKTOP, 800, 400, windowWidth, windowHeight);
    ASSERT_TRUE(place.x > 2 || place.y > 2) << "the desktop has the picture's shape: no bars to see";

    const TempDir dir;
    ShaderBinding tint(dir.write("tint.glsl", TINT));
    ASSERT_TRUE(tint.shader);
    const float none[4] = { 1, 1, 1, 1 };
    tint.uniforms[tint.shader->getUniformLocation("u_tint")] = Uniform::vector(none);

    // Through the copy and through a screen shader alike.
    for (bool shaded : { false, true }) {
        SCOPED_TRACE(shaded ? "screen shader" : "copy");
        if (shaded)
            render->setScreenShader(tint);
        fill(0, 1, 0, 1); // the whole screen buffer green
        render->setLayer(Render::LAYER_INTERFACE);
        render->drawTexture(onScreen(0, 0), quarters()); // the picture's top left corner
        render->present();

        // Window pixels from the top: the picture's top edge, its bars above and below.
        const int top = windowHeight - place.y - place.height;
        const int left = place.x;
        const float scale = static_cast<float>(place.width) / 800.0f;
        const int inRed = static_cast<int>(2 * scale);
        const int inBlue = static_cast<int>(6 * scale);
        EXPECT_EQ(RED, windowPixel(left + inRed, top + inRed));
        EXPECT_EQ(BLUE, windowPixel(left + inRed, top + inBlue));
        EXPECT_EQ(GREEN, windowPixel(left + place.width / 2, top + place.height / 2));
        EXPECT_EQ(GREEN, windowPixel(left + place.width - 2, top + place.height - 2));
        if (place.y > 2) {
            EXPECT_EQ(BLACK, windowPixel(windowWidth / 2, top - 2));
            EXPECT_EQ(BLACK, windowPixel(windowWidth / 2, top + place.height + 1));
        } else {
            EXPECT_EQ(BLACK, windowPixel(left - 2, windowHeight / 2));
            EXPECT_EQ(BLACK, windowPixel(left + place.width + 1, windowHeight / 2));
        }
    }
}

TEST_F(RenderWindowTest, TheLightBlockHoldsTheDirectionTowardsTheLightAndItsColour)
{
    render->setLight(Vec4(0, 0, -1, 0), Vec4(1, 1, 1, 1));
    EXPECT_TRUE(render->getState().lightOn);
    EXPECT_EQ(Vec4(0, 0, 1, 0), render->getState().lightDirection);
    EXPECT_EQ(Vec4(1, 1, 1, 1), render->getState().lightColour);

    const GLint buffer = integer(GL_UNIFORM_BUFFER_BINDING);
    ASSERT_NE(0, buffer);
    GLint size = 0;
    glGetBufferParameteriv(GL_UNIFORM_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(32, size);
    float block[8] = {};
    glGetBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof block, block);
    const float expected[8] = { 0, 0, 1, 0, 1, 1, 1, 1 };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(expected[i], block[i]) << i;

    // Off: the block keeps what it holds.
    render->setLightOff();
    EXPECT_FALSE(render->getState().lightOn);
    glBindBuffer(GL_UNIFORM_BUFFER, static_cast<GLuint>(buffer));
    glGetBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof block, block);
    EXPECT_EQ(1.0f, block[2]);
}

TEST_F(RenderWindowTest, ALitProgramReadsTheLightAndTheLightOutlivesPresentUntilSwitchedOff)
{
    const TempDir dir;
    ShaderBinding lit(dir.write("lit.glsl", LIT));
    ASSERT_TRUE(lit.shader);
    const GLuint program = lit.shader->getProgram();
    const GLuint block = lit.shader->getUniformBlockIndex("Light");
    ASSERT_NE(GL_INVALID_INDEX, block);
    TexturePtr texture = quarters();
    Camera camera = pixelCamera();

    render->setLight(Vec4(0, 0, -1, 0), Vec4(1, 0.5f, 0.25f, 1));
    GLint lightBuffer = integer(GL_UNIFORM_BUFFER_BINDING);
    render->applyCamera(camera);
    render->useShader(lit);
    GLint binding = -1;
    glGetActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_BINDING, &binding);
    EXPECT_EQ(1, binding);
    GLint bound = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 1, &bound);
    EXPECT_EQ(lightBuffer, bound);
    render->drawTexture(onScreen(20, 20), texture);
    const Rgba lit1 = screenPixel(21, 21);
    EXPECT_EQ(255, lit1.r);
    EXPECT_NEAR(128, lit1.g, 1);
    EXPECT_NEAR(64, lit1.b, 1);

    // The next frame keeps the light.
    render->present();
    EXPECT_TRUE(render->getState().lightOn);
    EXPECT_EQ(Vec4(0, 0, 1, 0), render->getState().lightDirection);
    EXPECT_EQ(Vec4(1, 0.5f, 0.25f, 1), render->getState().lightColour);

    // A program made current while the light is on is bound to the block,
    // wherever it was before.
    glUniformBlockBinding(program, block, 5);
    render->applyCamera(camera);
    render->useShader(lit);
    glGetActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_BINDING, &binding);
    EXPECT_EQ(1, binding);
    render->drawTexture(onScreen(20, 20), texture);
    EXPECT_EQ(255, screenPixel(21, 21).r);

    // Off, it does not come back with the next frame, and programs are no
    // longer bound to it.
    render->setLightOff();
    render->present();
    EXPECT_FALSE(render->getState().lightOn);
    glUniformBlockBinding(program, block, 5);
    render->useShader(lit);
    glGetActiveUniformBlockiv(program, block, GL_UNIFORM_BLOCK_BINDING, &binding);
    EXPECT_EQ(5, binding);
    render->present();
    EXPECT_FALSE(render->getState().lightOn);
}

TEST_F(RenderWindowTest, TranslateViewShiftsTheViewUntilTheNextCamera)
{
    // On the identity view of a fresh frame.
    render->translateView(Vec4(1, 0, 0, 0));
    const Mat4& view = render->getState().view;
    // The view's fourth column, kept transposed as uploaded.
    EXPECT_EQ(-1.0f, view.m[12]);
    EXPECT_EQ(0.0f, view.m[13]);
    EXPECT_EQ(0.0f, view.m[14]);
    EXPECT_EQ(1.0f, view.m[15]);
    EXPECT_EQ(nullptr, render->getCamera());

    const std::vector<float> matrices = uniformsBlock();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view.m[i], matrices[i]) << i;

    // In pixels: everything drawn moves against the offset.
    TexturePtr texture = quarters();
    Camera camera = pixelCamera();
    render->setLayer(Render::LAYER_INTERFACE);
    render->applyCamera(camera);
    render->translateView(Vec4(10, 5, 0, 0));
    EXPECT_EQ(&camera, render->getCamera());
    render->drawTexture(onScreen(30, 20), texture);
    const FrameBuffer& ui = render->getInterfaceBuffer();
    EXPECT_EQ(RED, readPixel(ui.fbo, ui.height, 20, 15));
    EXPECT_EQ(NOTHING, readPixel(ui.fbo, ui.height, 19, 15));

    // Applying the camera again drops the shift.
    render->applyCamera(camera);
    render->drawTexture(onScreen(60, 20), texture);
    EXPECT_EQ(RED, readPixel(ui.fbo, ui.height, 60, 20));
    EXPECT_EQ(NOTHING, readPixel(ui.fbo, ui.height, 59, 20));
}

TEST_F(RenderWindowTest, AScreenShaderTintsTheWorldWhileTheInterfaceShowsOnTop)
{
    const TempDir dir;
    ShaderBinding tint(dir.write("tint.glsl", TINT));
    ASSERT_TRUE(tint.shader);
    const int at = tint.shader->getUniformLocation("u_tint");
    const float orange[4] = { 1, 0.5f, 0, 1 };
    tint.uniforms[at] = Uniform::vector(orange);
    render->setScreenShader(tint);
    // The renderer keeps its own copy of the values.
    const float blue[4] = { 0, 0, 1, 1 };
    tint.uniforms[at] = Uniform::vector(blue);

    TexturePtr texture = quarters();
    const auto frame = [&] {
        fill(1, 1, 1, 1); // the world white
        render->setLayer(Render::LAYER_INTERFACE);
        render->drawTexture(onScreen(100, 50), texture);
        render->present();
    };

    frame();
    const Rgba world = windowPixel(10, 10);
    EXPECT_EQ(255, world.r);
    EXPECT_NEAR(128, world.g, 1); // "time" came: the green is not cut
    EXPECT_EQ(0, world.b);
    EXPECT_EQ(RED, windowPixel(101, 51));
    EXPECT_EQ(WHITE, windowPixel(106, 56)); // the interface is not tinted
    EXPECT_EQ(BLUE, windowPixel(101, 56));

    // A binding without a shader leaves the screen shader as it was.
    render->setScreenShader(ShaderBinding());
    frame();
    EXPECT_NEAR(128, windowPixel(10, 10).g, 1);

    render->clearScreenShader();
    frame();
    EXPECT_EQ(WHITE, windowPixel(10, 10));
    EXPECT_EQ(RED, windowPixel(101, 51));
}

TEST_F(RenderWindowTest, ShortcutsActOnTheTopState)
{
    render->setLayer(Render::LAYER_INTERFACE);
    render->setShader(nullptr);
    render->useScreenTarget();
    EXPECT_EQ(&render->getScreenBuffer(), render->getState().target);
    EXPECT_EQ(static_cast<GLint>(render->getScreenBuffer().fbo), integer(GL_DRAW_FRAMEBUFFER_BINDING));
    render->useDefaultShader();
    ASSERT_NE(nullptr, render->getState().shader);
    EXPECT_EQ(static_cast<GLint>(render->getState().shader->getProgram()), integer(GL_CURRENT_PROGRAM));
    // The interface camera is still applied: the quad lands in screen pixels.
    render->drawTexture(onScreen(40, 30), quarters());
    EXPECT_EQ(RED, screenPixel(40, 30));

    render->setDepthTest(false);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    render->setDepthTest(true);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_GE(render->getMaxTextureSize(), 1024);
}

TEST_F(RenderWindowTest, DebugOutputWritesGLErrorsToTheLog)
{
    ASSERT_TRUE(OpenGL::setDebugOutput(true)) << "no debug output in this context";
    {
        LogCapture cap(31);
        glBindBuffer(GL_TEXTURE_2D, 0); // not a buffer target
        EXPECT_EQ(static_cast<GLenum>(GL_INVALID_ENUM), glGetError());
        const std::vector<std::string> lines = cap.messages();
        ASSERT_EQ(1u, lines.size());
        const std::string prefix = "ERR: OpenGL.debugCallback: api: ";
        EXPECT_EQ(prefix, lines[0].substr(0, prefix.size()));
        EXPECT_NE(std::string::npos, lines[0].find("GL_INVALID_ENUM"));

        cap.clear();
        glDebugMessageInsert(
            GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_MARKER, 1, GL_DEBUG_SEVERITY_MEDIUM, -1, "znacznik");
        glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_MARKER, 2,
            GL_DEBUG_SEVERITY_NOTIFICATION, -1, "cisza");
        EXPECT_EQ(std::vector<std::string> { "WARN: OpenGL.debugCallback: app: znacznik" }, cap.messages());
    }

    ASSERT_TRUE(OpenGL::setDebugOutput(false));
    LogCapture cap(31);
    glBindBuffer(GL_TEXTURE_2D, 0);
    EXPECT_EQ(static_cast<GLenum>(GL_INVALID_ENUM), glGetError());
    EXPECT_TRUE(cap.messages().empty());
}
