#include "support/glfixture.h"

#include "support/testdisplay.h"

#include "engine/render/render.h"
#include "engine/render/texturemanager.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

using Engine::Render::Render;

namespace {

// One channel of an X pixel, scaled to 8 bits.
uint8_t channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const unsigned long top = mask >> shift;
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / top);
}

// The window as the X server shows it: the software GL of the tests puts
// every swapped frame there, and the front buffer cannot be read back
// through GL. libX11 is already in the process (SDL loads it); it is asked
// for by name so the tests need no link flags of their own.
struct X11 {
    using GetImage = XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
    using Sync = int (*)(Display*, Bool);
    using ChangeAttributes = int (*)(Display*, Window, unsigned long, XSetWindowAttributes*);

    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    GetImage getImage = library ? reinterpret_cast<GetImage>(dlsym(library, "XGetImage")) : nullptr;
    Sync sync = library ? reinterpret_cast<Sync>(dlsym(library, "XSync")) : nullptr;
    ChangeAttributes changeAttributes
        = library ? reinterpret_cast<ChangeAttributes>(dlsym(library, "XChangeWindowAttributes")) : nullptr;

    static X11& get()
    {
        static X11 x11;
        return x11;
    }
    bool ready() const { return getImage && sync && changeAttributes; }
};

bool windowInfo(SDL_SysWMinfo* info)
{
    SDL_VERSION(&info->version);
    SDL_Window* window = Render::getInstance()->getWindow();
    return window && SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_X11;
}

// The rectangle of the window, row by row from its top; empty (after a
// failure) when it cannot be read.
std::vector<Rgba> windowRectangle(int x, int y, int width, int height)
{
    X11& x11 = X11::get();
    std::vector<Rgba> pixels;
    SDL_SysWMinfo info;
    if (!x11.ready() || !windowInfo(&info)) {
        ADD_FAILURE() << "the window cannot be read back";
        return pixels;
    }
    x11.sync(info.info.x11.display, False);
    XImage* image = x11.getImage(info.info.x11.display, info.info.x11.window, x, y,
        static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) {
        ADD_FAILURE() << "XGetImage failed at " << x << ", " << y;
        return pixels;
    }
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned long value = XGetPixel(image, column, row);
            pixels.push_back(Rgba { channel(value, image->red_mask), channel(value, image->green_mask),
                channel(value, image->blue_mask), 255 });
        }
    }
    XDestroyImage(image);
    return pixels;
}

} // namespace

namespace {

enum class State { NOT_TRIED, UP, FAILED };

State state = State::NOT_TRIED;

// Starts the renderer windowed at width x height; 0 x 0 is a window of the
// screen's size: the frame buffers take the display mode's size, so window
// and buffers match pixel for pixel, as in the game's full screen. (Without
// a window manager, as under Xvfb, a full-screen request is never carried
// out and the window keeps the size asked for while SDL reports the
// desktop's.)
bool start(int width, int height)
{
    if (width <= 0 || height <= 0) {
        SDL_DisplayMode desktop {};
        if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
            std::fprintf(stderr, "GLFixture: display mode: %s\n", SDL_GetError());
            return false;
        }
        width = desktop.w;
        height = desktop.h;
    }
    if (!Render::getInstance()->init(width, height, "Tulbenki", "image/icon.png", Render::WINDOWED)) {
        std::fprintf(stderr, "GLFixture: the renderer did not start (see the log above)\n");
        return false;
    }
    if (!GLFixture::keepWindowContents())
        std::fprintf(stderr, "GLFixture: the window will not be readable where other windows cover it\n");
    return true;
}

bool bringUp()
{
    if (!TestDisplay::claim())
        return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "GLFixture: SDL video: %s\n", SDL_GetError());
        return false;
    }
    return start(0, 0);
}

} // namespace

bool GLFixture::keepWindowContents()
{
    X11& x11 = X11::get();
    SDL_SysWMinfo info;
    if (!x11.ready() || !windowInfo(&info))
        return false;
    XSetWindowAttributes attributes {};
    attributes.backing_store = Always;
    x11.changeAttributes(info.info.x11.display, info.info.x11.window, CWBackingStore, &attributes);
    x11.sync(info.info.x11.display, False);
    return true;
}

bool GLFixture::restart(int width, int height)
{
    Render::getInstance()->free();
    const bool up = start(width, height);
    state = up ? State::UP : State::FAILED;
    return up;
}

bool GLFixture::init()
{
    if (state == State::NOT_TRIED)
        state = bringUp() ? State::UP : State::FAILED;
    return state == State::UP;
}

void GLTest::SetUp()
{
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(GLFixture::init()) << "no OpenGL context (DISPLAY=" << (display ? display : "") << ")";
    Render::getInstance()->present();
}

Rgba readPixel(GLuint fbo, int height, int x, int y)
{
    // Every draw and swap issued so far is done before the pixel is read: a
    // picture still on its way (or still in the renderer's batch) cannot
    // pass for the one asked about.
    Render::getInstance()->flush();
    glFinish();
    if (fbo == 0) {
        const std::vector<Rgba> pixel = windowRectangle(x, y, 1, 1);
        return pixel.empty() ? Rgba() : pixel.front();
    }
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    Rgba pixel; // one RGBA pixel: any pack alignment fits
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return pixel;
}

std::vector<Rgba> readWindow()
{
    Render::getInstance()->flush();
    glFinish();
    int width = 0;
    int height = 0;
    Render::getInstance()->getWindowSize(&width, &height);
    return windowRectangle(0, 0, width, height);
}

Engine::Render::TexturePtr makeTexture(int w, int h, const std::vector<Rgba>& pixels)
{
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return Engine::Render::TextureManager::getInstance().get(id, w, h);
}

Camera GLTest::pixelCamera()
{
    const Engine::Render::FrameBuffer& screen = Render::getInstance()->getScreenBuffer();
    Camera camera;
    camera.setScreen(static_cast<float>(screen.width), static_cast<float>(screen.height));
    return camera;
}

Camera GLTest::orbitCamera()
{
    const Engine::Render::FrameBuffer& screen = Render::getInstance()->getScreenBuffer();
    Camera camera;
    camera.setOrthographic(static_cast<float>(screen.width), static_cast<float>(screen.height), 0, 5000);
    camera.orbit(Vec4(0, 0, 0, 0), 30, 45, 1000);
    camera.viewDirty = true;
    return camera;
}

Engine::Render::TexturePtr GLTest::quarters()
{
    std::vector<Rgba> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels.push_back(y < 4 ? (x < 4 ? RED : GREEN) : (x < 4 ? BLUE : WHITE));
    return makeTexture(8, 8, pixels);
}

std::vector<float> GLTest::uniformsBlock()
{
    std::vector<float> matrices(32, 0.0f);
    GLint block = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 0, &block);
    if (block == 0) {
        ADD_FAILURE() << "no buffer on the \"Uniforms\" binding point";
        return matrices;
    }
    glBindBuffer(GL_UNIFORM_BUFFER, static_cast<GLuint>(block));
    glGetBufferSubData(
        GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(matrices.size() * sizeof(float)), matrices.data());
    return matrices;
}

Rgba GLTest::screenPixel(int x, int y)
{
    const Engine::Render::FrameBuffer& b = Engine::Render::Render::getInstance()->getScreenBuffer();
    return readPixel(b.fbo, b.height, x, y);
}

Rgba GLTest::interfacePixel(int x, int y)
{
    const Engine::Render::FrameBuffer& b = Engine::Render::Render::getInstance()->getInterfaceBuffer();
    return readPixel(b.fbo, b.height, x, y);
}

Rgba GLTest::windowPixel(int x, int y)
{
    return readPixel(0, Engine::Render::Render::getInstance()->getHeight(), x, y);
}
