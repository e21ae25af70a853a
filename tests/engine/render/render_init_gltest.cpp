// Render::init and Render::free: the lines init writes and the GL state it
// leaves, the frame buffers at the display mode's size, the loading picture,
// and starting again after free or a failure. The second fixture starts the
// renderer in a window smaller than the screen, where the buffers' size and
// the window's differ.
#include "engine/render/render.h"

#include "engine/graphics/bitmap.h"
#include "engine/graphics/bitmapmanager.h"
#include "engine/math/camera.h"
#include "engine/math/orientation.h"
#include "engine/render/shadermanager.h"
#include "engine/render/texturemanager.h"
#include "support/glfixture.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Engine::Render::FrameBuffer;
using Engine::Render::Render;
using Engine::Render::TexturePtr;
using Lines = std::vector<std::string>;

namespace {

std::string format(const char* pattern, ...)
{
    char text[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

std::string glText(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }

// The lines of a start of the renderer in a window of width x height with
// the fixture's title and icon, as init writes them on this machine: what
// SDL and GL report goes into them.
Lines expectedInitLines(int width, int height)
{
    Render* render = Render::getInstance();
    Lines lines { "INFO: Render.init: Startowanie rendera...",
        format("DBG: Render.init: [%dx%dpx][title \"Tulbenki\"][icon \"image/icon.png\"][mode okno]", width,
            height),
        "DBG: Render.init: Sterowniki:" };
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        lines.push_back(format("DBG: Render.init:     [%2d]: %s", i, SDL_GetVideoDriver(i)));
    lines.push_back("DBG: Render.init: Urzadzenia:");
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_DisplayMode mode {};
        SDL_GetCurrentDisplayMode(i, &mode);
        lines.push_back(format("DBG: Render.init:     [%2d]: %s, %dx%dpx@%dHz", i, SDL_GetDisplayName(i),
            mode.w, mode.h, mode.refresh_rate));
    }
    SDL_DisplayMode window {};
    SDL_GetWindowDisplayMode(render->getWindow(), &window);
    const auto integer = [](GLenum name) {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    };
    const Lines middle { "OK: Render.init: Utworzono okno",
        format("DBG: Render.init: Wybrany sterownik: %s", SDL_GetCurrentVideoDriver()),
        format("INFO: Render.init: Okno: %dx%dpx@%dHz", window.w, window.h, window.refresh_rate),
        "INFO: Render.init: Tworzenie kontekstu OpenGLa...", "OK: Render.init: Utworzono kontenst OpenGLa",
        "INFO: Render.init: Info:", "INFO: Render.init:     Producent: " + glText(GL_VENDOR),
        "INFO: Render.init:     GPU      : " + glText(GL_RENDERER),
        "INFO: Render.init:     OpenGL   : " + glText(GL_VERSION),
        "INFO: Render.init:     Shader   : " + glText(GL_SHADING_LANGUAGE_VERSION),
        "INFO: Render.init: OpenGL:",
        format("INFO: Render.init:     Maksymalna liczba tekstur: %d (min 48)",
            integer(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS)),
        format("INFO: Render.init:     Maksymalna wielkosc tekstury: %d (min 1024)",
            integer(GL_MAX_RECTANGLE_TEXTURE_SIZE)),
        format("INFO: Render.init:     Maksymalna liczba uniformow: %d (min 1024)",
            integer(GL_MAX_UNIFORM_LOCATIONS)),
        format("INFO: Render.init:     Maksymalna liczba buforow uniformow: %d",
            integer(GL_MAX_UNIFORM_BUFFER_BINDINGS)),
        format("INFO: Render.init:     Maksymalna wielkosc bloku uniformow: %d",
            integer(GL_MAX_UNIFORM_BLOCK_SIZE)),
        "INFO: Render.init: Inicjalizacja GLEWa...", "OK: Render.init: Zainicjalizowano GLEWa",
        "INFO: Render.init: Inicjalizacja buforow...", "OK: Render.init: Udalo sie zainicjowac VBO",
        "OK: Render.init: Udalo sie zainicjowac UBO",
        format("OK: FrameBuffer.init: Utworzono FrameBuffer [GLid: %u]", render->getScreenBuffer().fbo),
        format("OK: FrameBuffer.init: Utworzono FrameBuffer [GLid: %u]", render->getInterfaceBuffer().fbo) };
    lines.insert(lines.end(), middle.begin(), middle.end());
    // Xvfb's GL has no vertical sync to turn on.
    if (SDL_GL_GetSwapInterval() != 1)
        lines.push_back("WARN: Render.init: Nie udalo sie wlaczyc vsynca");
    lines.push_back("INFO: Render.init: Wyswietlanie ekranu wczytywania");
    return lines;
}

// The renderer's own lines of a start and those of its frame buffers.
Lines initLines(const LogCapture& cap)
{
    Lines out;
    for (const std::string& entry : cap.messages())
        if (entry.find(" Render.init:") != std::string::npos
            || entry.find(" FrameBuffer.init: Utworzono") != std::string::npos)
            out.push_back(entry);
    return out;
}

class RenderInitTest : public GLTest {
protected:
    Render* render = Render::getInstance();

    // Compares the whole window with the loading picture as it lies in the
    // interface buffer (its left edge at `left`, its top at the buffer's
    // top), the buffer row shown in window row y being y + rowOffset;
    // outside the picture the window is black.
    static void expectLoadingPicture(int left, int rowOffset)
    {
        Engine::Graphics::BitmapPtr picture("image/loading.png");
        ASSERT_TRUE(picture);
        const SDL_Surface* surface = picture->getSurface();
        ASSERT_EQ(4, surface->format->BytesPerPixel);
        const std::vector<Rgba> window = readWindow();
        const int width = Render::getInstance()->getWidth();
        ASSERT_EQ(static_cast<size_t>(width * Render::getInstance()->getHeight()), window.size());
        int wrong = 0;
        int inside = 0;
        for (size_t i = 0; i < window.size(); ++i) {
            const int x = static_cast<int>(i) % width;
            const int y = static_cast<int>(i) / width;
            const int px = x - left;
            const int py = y + rowOffset;
            Rgba expected = BLACK;
            if (px >= 0 && py >= 0 && px < surface->w && py < surface->h) {
                const auto* row = static_cast<const uint8_t*>(surface->pixels) + py * surface->pitch;
                Uint32 value = 0;
                std::memcpy(&value, row + px * 4, sizeof value);
                SDL_GetRGBA(value, surface->format, &expected.r, &expected.g, &expected.b, &expected.a);
                ++inside;
            }
            if (window[i] != expected && wrong++ == 0)
                ADD_FAILURE() << "window " << x << ", " << y << ": " << window[i] << " instead of "
                              << expected;
        }
        EXPECT_EQ(0, wrong);
        EXPECT_GT(inside, 10000);
    }
};

} // namespace

TEST_F(RenderInitTest, InitWritesItsLinesShowsTheLoadingPictureAndLeavesTheGLStateOfAFreshFrame)
{
    const int width = render->getWidth();
    const int height = render->getHeight();
    render->free();
    LogCapture cap(31);
    ASSERT_TRUE(render->init(width, height, "Tulbenki", "image/icon.png", Render::WINDOWED));
    EXPECT_TRUE(GLFixture::keepWindowContents());
    EXPECT_EQ(expectedInitLines(width, height), initLines(cap));
    EXPECT_EQ(GL_NO_ERROR, static_cast<int>(glGetError()));

    // The window has the buffers' size: the picture at its own size,
    // centred, its top at the window's.
    ASSERT_EQ(render->getScreenBuffer().height, render->getHeight());
    expectLoadingPicture((width - 1024) / 2, 0);

    // Blending as every target switch sets it; depth testing; no culling.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(GL_SRC_ALPHA, integer(GL_BLEND_SRC_RGB));
    EXPECT_EQ(GL_ONE_MINUS_SRC_ALPHA, integer(GL_BLEND_DST_RGB));
    EXPECT_EQ(GL_ONE, integer(GL_BLEND_SRC_ALPHA));
    EXPECT_EQ(GL_ONE_MINUS_SRC_ALPHA, integer(GL_BLEND_DST_ALPHA));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(GL_LESS, integer(GL_DEPTH_FUNC));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(GL_CCW, integer(GL_FRONT_FACE));
    EXPECT_EQ(GL_BACK, integer(GL_CULL_FACE_MODE));
    float clear[4] = { 1, 1, 1, 1 };
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(std::vector<float>(4, 0.0f), std::vector<float>(clear, clear + 4));

    // The world layer's buffer is the target, whole, with the default image
    // program and a camera of identity matrices in the "Uniforms" block.
    const FrameBuffer& screen = render->getScreenBuffer();
    EXPECT_EQ(static_cast<GLint>(screen.fbo), integer(GL_DRAW_FRAMEBUFFER_BINDING));
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ((std::vector<GLint> { 0, 0, screen.width, screen.height }),
        std::vector<GLint>(viewport, viewport + 4));
    const Engine::Render::Shader* image
        = Engine::Render::ShaderManager::getInstance().find("shader/default_image.glsl");
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(static_cast<GLint>(image->getProgram()), integer(GL_CURRENT_PROGRAM));
    const std::vector<float> matrices = uniformsBlock();
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(i % 16 % 5 == 0 ? 1.0f : 0.0f, matrices[i]) << i;
    for (GLuint attribute = 0; attribute < 4; ++attribute) {
        GLint enabled = 1;
        glGetVertexAttribiv(attribute, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        EXPECT_EQ(0, enabled) << attribute;
    }
    EXPECT_EQ(Render::LAYER_WORLD, render->getState().layer);
    EXPECT_EQ(&screen, render->getState().target);
    EXPECT_EQ(nullptr, render->getCamera());
    EXPECT_EQ(Vec4(1, 1, 1, 1), render->getColor());
}

TEST_F(RenderInitTest, BuffersHaveTheDisplayModeSize)
{
    SDL_DisplayMode mode {};
    ASSERT_EQ(0, SDL_GetWindowDisplayMode(render->getWindow(), &mode));
    for (const FrameBuffer* buffer : { &render->getScreenBuffer(), &render->getInterfaceBuffer() }) {
        EXPECT_EQ(mode.w, buffer->width);
        EXPECT_EQ(mode.h, buffer->height);
    }
    EXPECT_NE(0u, render->getScreenBuffer().depthBuffer);
    EXPECT_EQ(0u, render->getInterfaceBuffer().depthBuffer);
}

TEST_F(RenderInitTest, ASecondInitOnlyWarns)
{
    SDL_Window* window = render->getWindow();
    LogCapture cap(31);
    EXPECT_TRUE(render->init(640, 480, "x", "", Render::WINDOWED));
    EXPECT_EQ(
        std::vector<std::string> { "WARN: Render.init: Powtorna inicjalizacja rendera" }, cap.messages());
    EXPECT_EQ(window, render->getWindow());
}

TEST_F(RenderInitTest, InitAfterFreeStartsAgainAndShowsTheLoadingPictureOnlyWhenThereIsOne)
{
    // A working directory with the shaders but without image/loading.png.
    TempDir dir;
    for (const char* name :
        { "shader/default_image.glsl", "shader/default_primitive.glsl", "shader/uniforms.glsl" }) {
        std::ifstream in(name, std::ios::binary);
        ASSERT_TRUE(in.good()) << name;
        dir.write(name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    char here[4096];
    ASSERT_NE(nullptr, getcwd(here, sizeof here));

    const int width = render->getWidth();
    const int height = render->getHeight();
    render->free();
    EXPECT_EQ(nullptr, render->getWindow());
    ASSERT_EQ(0, chdir(dir.path().c_str()));
    {
        LogCapture cap(15);
        const bool started = render->init(width, height, "Tulbenki", "", Render::WINDOWED);
        EXPECT_EQ(0, chdir(here));
        ASSERT_TRUE(started);
        EXPECT_FALSE(cap.has("INFO: Render.init: Wyswietlanie ekranu wczytywania"));
    }

    render->free();
    LogCapture cap(15);
    ASSERT_TRUE(render->init(width, height, "Tulbenki", "image/icon.png", Render::WINDOWED));
    EXPECT_TRUE(cap.has("INFO: Render.init: Wyswietlanie ekranu wczytywania"));
    // The picture was let go again after it was shown.
    EXPECT_EQ(nullptr, Engine::Render::TextureManager::getInstance().find("image/loading.png"));
    EXPECT_TRUE(GLFixture::keepWindowContents());
}

TEST_F(RenderInitTest, InitFailsWithoutTheDefaultShadersAndCanBeFreedAndStartedAgain)
{
    TempDir dir; // no shader files at all
    char here[4096];
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    const int width = render->getWidth();
    const int height = render->getHeight();
    render->free();
    ASSERT_EQ(0, chdir(dir.path().c_str()));
    LogCapture cap(15);
    const bool started = render->init(width, height, "Tulbenki", "", Render::WINDOWED);
    EXPECT_EQ(0, chdir(here));
    EXPECT_FALSE(started);
    EXPECT_TRUE(
        cap.has("ERR: Render.init: Nie udalo sie wczytac domyslnego shadera (shader/default_image.glsl)"));
    EXPECT_NE(nullptr, render->getWindow()); // what was made stays until free

    render->free();
    ASSERT_TRUE(render->init(width, height, "Tulbenki", "image/icon.png", Render::WINDOWED));
    EXPECT_TRUE(GLFixture::keepWindowContents());
    render->present();
    EXPECT_EQ(Render::LAYER_WORLD, render->getState().layer);
}

namespace {

// The renderer in a 640 x 480 window on the bigger screen: its buffers take
// the display mode's size all the same. The suite starts it once and ends on
// the fixture's own window again.
// Pictures that could not become a texture are refused before decoding.
TEST_F(RenderInitTest, PicturesAreLimitedToTheTextureSize)
{
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    EXPECT_GT(limit, 0);
    EXPECT_EQ(limit, Engine::Graphics::BitmapManager::getInstance().getMaxSide());
}

class SmallWindowTest : public RenderInitTest {
protected:
    static inline Lines startLines;
    static inline bool started = false;

    static bool start()
    {
        LogCapture cap(15);
        started = GLFixture::restart(640, 480);
        startLines = cap.messages();
        return started;
    }
    static void SetUpTestSuite()
    {
        if (GLFixture::init())
            start();
    }
    static void TearDownTestSuite() { GLFixture::restart(); }
    void SetUp() override
    {
        ASSERT_TRUE(started);
        RenderInitTest::SetUp();
    }

    int hiddenRows() const { return render->getScreenBuffer().height - render->getHeight(); }
};

} // namespace

TEST_F(SmallWindowTest, TheBuffersHaveTheDisplayModesSizeNotTheWindows)
{
    SDL_DisplayMode desktop {};
    ASSERT_EQ(0, SDL_GetDesktopDisplayMode(0, &desktop));
    ASSERT_GT(desktop.w, 640);
    ASSERT_GT(desktop.h, 480);
    EXPECT_EQ(640, render->getWidth());
    EXPECT_EQ(480, render->getHeight());
    for (const FrameBuffer* buffer : { &render->getScreenBuffer(), &render->getInterfaceBuffer() }) {
        EXPECT_EQ(desktop.w, buffer->width);
        EXPECT_EQ(desktop.h, buffer->height);
    }
    const std::string window
        = format("INFO: Render.init: Okno: %dx%dpx@%dHz", desktop.w, desktop.h, desktop.refresh_rate);
    EXPECT_NE(startLines.end(), std::find(startLines.begin(), startLines.end(), window));
}

TEST_F(SmallWindowTest, TheLoadingPictureIsCentredInTheWindowsWidth)
{
    // The picture of a fresh start; the window shows the lower left of the
    // buffers, unscaled.
    ASSERT_TRUE(start());
    expectLoadingPicture((640 - 1024) / 2, hiddenRows());
}

TEST_F(SmallWindowTest, ThePictureIsCopiedUnscaledToTheWindowsLowerLeftCorner)
{
    TexturePtr red = makeTexture(8, 8, std::vector<Rgba>(64, RED));
    TexturePtr green = makeTexture(8, 8, std::vector<Rgba>(64, GREEN));
    TexturePtr blue = makeTexture(8, 8, std::vector<Rgba>(64, BLUE));
    Camera pixels = pixelCamera();
    render->present();
    render->applyCamera(pixels);
    const float top = static_cast<float>(hiddenRows());
    render->drawTexture(onScreen(0, 0), red); // above the window
    render->drawTexture(onScreen(10, top + 10), green);
    // The interface camera has the buffers' size too.
    render->setLayer(Render::LAYER_INTERFACE);
    render->drawTexture(onScreen(30, top + 10), blue);
    render->present();

    EXPECT_EQ(GREEN, windowPixel(13, 13));
    EXPECT_EQ(BLUE, windowPixel(33, 13));
    EXPECT_EQ(BLACK, windowPixel(3, 3));
    EXPECT_EQ(BLACK, windowPixel(13, 23));
}
