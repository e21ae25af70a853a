// Render::init, its steps and Render::free: opening the window and the GL
// context and everything made with them, and letting it all go again.
#include "engine/render/render.h"

#include "engine/debug/log.h"
#include "engine/graphics/bitmapmanager.h"
#include "engine/render/opengl.h"

#include <algorithm>
#include <cstdint>
#include <malloc.h>

namespace Engine::Render {

namespace {

const char* glText(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

GLint glInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

Uint32 windowFlags(int mode)
{
    switch (mode) {
    case Render::WINDOWED:
        return SDL_WINDOW_OPENGL;
    case Render::FULLSCREEN_DESKTOP:
        return SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN_DESKTOP;
    default:
        return SDL_WINDOW_OPENGL | SDL_WINDOW_FULLSCREEN;
    }
}

} // namespace

// Also the word of the window-mode switches in render_window.cpp.
const char* Render::modeWord(int mode)
{
    switch (mode) {
    case WINDOWED:
        return "okno";
    case FULLSCREEN_DESKTOP:
        return "pełny ekran w oknie";
    default:
        return "pełny ekran";
    }
}

bool Render::init(int width, int height, const std::string& title, const std::string& iconPath, int mode)
{
    if (window) {
        Log::warning(LOG_HERE, "Render.init: Powtorna inicjalizacja rendera");
        return true;
    }
    Log::info(LOG_HERE, "Render.init: Startowanie rendera...");
    keepFreedMemory();
    Log::debug(LOG_HERE, "Render.init: [%dx%dpx][title \"%s\"][icon \"%s\"][mode %s]", width, height,
        title.c_str(), iconPath.c_str(), modeWord(mode));
    logVideoDevices();
    int bufferWidth = 0;
    int bufferHeight = 0;
    if (!openWindow(width, height, title, mode, &bufferWidth, &bufferHeight))
        return false;
    setIcon(iconPath);
    if (!makeContext())
        return false;
    logContext();
    if (!startGlew() || !makeBuffers(bufferWidth, bufferHeight) || !loadDefaultShaders())
        return false;
    startBatch();
    startFirstFrame(bufferWidth, bufferHeight);
    showLoadingPicture();
    return true;
}

void Render::logVideoDevices()
{
    Log::debug(LOG_HERE, "Render.init: Sterowniki:");
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        Log::debug(LOG_HERE, "Render.init:     [%2d]: %s", i, SDL_GetVideoDriver(i));
    Log::debug(LOG_HERE, "Render.init: Urzadzenia:");
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_DisplayMode current {};
        SDL_GetCurrentDisplayMode(i, &current);
        const char* name = SDL_GetDisplayName(i);
        Log::debug(LOG_HERE, "Render.init:     [%2d]: %s, %dx%dpx@%dHz", i, name ? name : "", current.w,
            current.h, current.refresh_rate);
    }
}

bool Render::openWindow(
    int width, int height, const std::string& title, int mode, int* bufferWidth, int* bufferHeight)
{
    window = SDL_CreateWindow(
        title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, windowFlags(mode));
    if (!window) {
        Log::error(LOG_HERE, "Render.init: Nie udalo sie utworzyc okna: %s", SDL_GetError());
        return false;
    }
    windowMode = mode;
    Log::ok(LOG_HERE, "Render.init: Utworzono okno");
    const char* driver = SDL_GetCurrentVideoDriver();
    Log::debug(LOG_HERE, "Render.init: Wybrany sterownik: %s", driver ? driver : "");
    SDL_DisplayMode display {};
    if (SDL_GetWindowDisplayMode(window, &display) != 0) {
        // Without a display mode the buffers take the window's own size.
        Log::warning(LOG_HERE, "Render.init: Nie udalo sie odczytac trybu wyswietlania: %s", SDL_GetError());
        SDL_GetWindowSize(window, &display.w, &display.h);
    }
    Log::info(LOG_HERE, "Render.init: Okno: %dx%dpx@%dHz", display.w, display.h, display.refresh_rate);
    *bufferWidth = display.w;
    *bufferHeight = display.h;
    return true;
}

void Render::fitIcon(int width, int height, int* fitWidth, int* fitHeight)
{
    *fitWidth = width;
    *fitHeight = height;
    const int longest = std::max(width, height);
    if (longest <= MAX_ICON_SIDE)
        return;
    *fitWidth = std::max(1, static_cast<int>(int64_t(width) * MAX_ICON_SIDE / longest));
    *fitHeight = std::max(1, static_cast<int>(int64_t(height) * MAX_ICON_SIDE / longest));
}

void Render::setIcon(const std::string& iconPath)
{
    if (iconPath.empty())
        return;
    icon = Engine::Graphics::BitmapPtr(iconPath);
    if (!icon)
        return;
    SDL_Surface* surface = icon->getSurface();
    int width = 0;
    int height = 0;
    fitIcon(surface->w, surface->h, &width, &height);
    if (width == surface->w && height == surface->h) {
        SDL_SetWindowIcon(window, surface);
        return;
    }
    Log::warning(LOG_HERE, "Render.init: Ikona \"%s\" ma %dx%dpx, zmniejszono ja do %dx%dpx",
        icon->getName().c_str(), surface->w, surface->h, width, height);
    // The window system keeps its own copy, so the scaled one is let go.
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, surface->format->format);
    if (scaled && SDL_SoftStretchLinear(surface, nullptr, scaled, nullptr) == 0)
        SDL_SetWindowIcon(window, scaled);
    else
        Log::warning(LOG_HERE, "Render.init: Nie udalo sie zmniejszyc ikony: %s", SDL_GetError());
    SDL_FreeSurface(scaled);
}

bool Render::makeContext()
{
    SDL_ShowWindow(window);
    Log::info(LOG_HERE, "Render.init: Tworzenie kontekstu OpenGLa...");
    context = SDL_GL_CreateContext(window);
    if (!context) {
        // No context, so no GL error to ask for: the windowing library knows why.
        Log::error(LOG_HERE, "Render.init: Nie udalo sie utworzyc kontekstu OpenGLa: %s", SDL_GetError());
        return false;
    }
    Log::ok(LOG_HERE, "Render.init: Utworzono kontenst OpenGLa");
    return true;
}

void Render::logContext()
{
    Log::info(LOG_HERE, "Render.init: Info:");
    Log::info(LOG_HERE, "Render.init:     Producent: %s", glText(GL_VENDOR));
    Log::info(LOG_HERE, "Render.init:     GPU      : %s", glText(GL_RENDERER));
    Log::info(LOG_HERE, "Render.init:     OpenGL   : %s", glText(GL_VERSION));
    Log::info(LOG_HERE, "Render.init:     Shader   : %s", glText(GL_SHADING_LANGUAGE_VERSION));
    Log::info(LOG_HERE, "Render.init: OpenGL:");
    const GLint units = glInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS);
    Log::info(LOG_HERE, "Render.init:     Maksymalna liczba tekstur: %d (min 48)", units);
    boundTextures.assign(units > 0 ? static_cast<size_t>(units) : 0, 0);
    Log::info(LOG_HERE, "Render.init:     Maksymalna wielkosc tekstury: %d (min 1024)",
        glInteger(GL_MAX_RECTANGLE_TEXTURE_SIZE));
    // Pictures larger than a texture can be are refused before decoding.
    Engine::Graphics::BitmapManager::getInstance().setMaxSide(glInteger(GL_MAX_TEXTURE_SIZE));
    Log::info(LOG_HERE, "Render.init:     Maksymalna liczba uniformow: %d (min 1024)",
        glInteger(GL_MAX_UNIFORM_LOCATIONS));
    Log::info(LOG_HERE, "Render.init:     Maksymalna liczba buforow uniformow: %d",
        glInteger(GL_MAX_UNIFORM_BUFFER_BINDINGS));
    Log::info(LOG_HERE, "Render.init:     Maksymalna wielkosc bloku uniformow: %d",
        glInteger(GL_MAX_UNIFORM_BLOCK_SIZE));
}

bool Render::startGlew()
{
    Log::info(LOG_HERE, "Render.init: Inicjalizacja GLEWa...");
    const GLenum glew = glewInit();
    if (glew != GLEW_OK) {
        Log::error(LOG_HERE, "Render.init: Nie udalo sie zainicjalizowac GLEWa: %s",
            reinterpret_cast<const char*>(glewGetErrorString(glew)));
        return false;
    }
    Log::ok(LOG_HERE, "Render.init: Zainicjalizowano GLEWa");
    // The queries above may leave errors of their own (a name unknown to an
    // old driver); they belong to nobody.
    OpenGL::dropErrors();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

bool Render::makeBuffers(int bufferWidth, int bufferHeight)
{
    Log::info(LOG_HERE, "Render.init: Inicjalizacja buforow...");
    if (!makeBuffer(&scratchBuffer, "VBO") || !makeScratchArray())
        return false;
    Log::ok(LOG_HERE, "Render.init: Udalo sie zainicjowac VBO");
    if (!makeBuffer(&matricesBuffer, "UBO (macierze)") || !makeBuffer(&lightBuffer, "UBO (swiatlo)"))
        return false;
    Log::ok(LOG_HERE, "Render.init: Udalo sie zainicjowac UBO");

    if (!screenBuffer.init(bufferWidth, bufferHeight, FrameBuffer::COLOR | FrameBuffer::DEPTH)) {
        Log::error(LOG_HERE, "Render.init: Nie udalo sie zainicjowac buforu ekranu");
        return false;
    }
    if (!interfaceBuffer.init(bufferWidth, bufferHeight, FrameBuffer::COLOR)) {
        Log::error(LOG_HERE, "Render.init: Nie udalo sie zainicjowac buforu interfejsu");
        return false;
    }
    return true;
}

bool Render::makeBuffer(GLuint* name, const char* what)
{
    glGenBuffers(1, name);
    if (*name != 0)
        return true;
    Log::error(LOG_HERE, "Render.init: Nie udalo sie zainicjowac %s [GLid: %u]", what, 0u);
    logPendingError();
    return false;
}

bool Render::makeScratchArray()
{
    // Vertex arrays come with OpenGL 3.0; the default shaders need 3.3.
    if (glGenVertexArrays)
        glGenVertexArrays(1, &scratchArray);
    if (scratchArray == 0) {
        Log::error(LOG_HERE, "Render.init: Nie udalo sie zainicjowac %s [GLid: %u]", "VAO", 0u);
        logPendingError();
        return false;
    }
    glBindVertexArray(scratchArray);
    glBindBuffer(GL_ARRAY_BUFFER, scratchBuffer);
    enableQuadAttributes();
    glBindVertexArray(0);
    boundArray = 0;
    return true;
}

void Render::logPendingError()
{
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        Log::error(LOG_HERE, "Render.%s: Blad: %s", "init", OpenGL::errorText(error));
}

bool Render::loadDefaultShaders()
{
    const std::string imageShader = "shader/default_image.glsl";
    defaultImageShader = ShaderBinding(imageShader);
    if (!defaultImageShader.shader) {
        Log::error(
            LOG_HERE, "Render.init: Nie udalo sie wczytac domyslnego shadera (%s)", imageShader.c_str());
        return false;
    }
    const std::string primitiveShader = "shader/default_primitive.glsl";
    defaultPrimitiveShader = ShaderBinding(primitiveShader);
    if (!defaultPrimitiveShader.shader) {
        Log::error(LOG_HERE, "Render.init: Nie udalo sie wczytac domyslnego shadera prymitywow (%s)",
            primitiveShader.c_str());
        return false;
    }
    return true;
}

void Render::keepFreedMemory()
{
    // A software GL driver builds each frame's scene on the heap (the binned
    // commands and a copy of the fragment state for every texture change,
    // some tens of MB on a busy board) and frees it when the frame is done.
    // The C library would then hand the top of the heap back to the system
    // and fault it in again, page by page, in the next frame, which costs
    // more than the drawing itself. Freed memory up to this much stays.
    mallopt(M_TRIM_THRESHOLD, KEPT_FREE_BYTES);
}

void Render::startFirstFrame(int bufferWidth, int bufferHeight)
{
    interfaceCamera.setScreen(static_cast<float>(bufferWidth), static_cast<float>(bufferHeight));
    if (SDL_GL_SetSwapInterval(1) != 0)
        Log::warning(LOG_HERE, "Render.init: Nie udalo sie wlaczyc vsynca");

    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    applyDepthTest(true);
    glDepthFunc(GL_LESS);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);

    states.clear();
    states.push_back(RenderState());
    uploadMatrices(top());
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    logPendingError();

    setTarget(&screenBuffer, true);
    useShader(defaultImageShader);
}

void Render::showLoadingPicture()
{
    TexturePtr loading("image/loading.png");
    if (!loading)
        return;
    Log::info(LOG_HERE, "Render.init: Wyswietlanie ekranu wczytywania");
    setLayer(LAYER_INTERFACE);
    // Its own pixel size, centred in the window's width, its top edge at the
    // top of the interface layer.
    const Engine::Math::Orientation& screen = Engine::Math::Orientation::SCREEN;
    const float left = (static_cast<float>(getWidth()) - static_cast<float>(loading->getWidth())) * 0.5f;
    Engine::Math::Orientation at(screen.position + Vec4(left, 0.0f, 0.0f, 0.0f), screen.direction, screen.up,
        Vec4(1.0f, 1.0f, 1.0f, 0.0f));
    drawTexture(at, loading);
    present();
}

void Render::free()
{
    // What still waits is dropped with the context.
    batch.free();
    batchShader = ShaderBinding();
    glProgram = NO_PROGRAM;
    depthTest = false;
    textures2D = false;
    if (scratchArray != 0) {
        glDeleteVertexArrays(1, &scratchArray);
        scratchArray = 0;
    }
    boundArray = 0;
    if (scratchBuffer != 0) {
        glDeleteBuffers(1, &scratchBuffer);
        scratchBuffer = 0;
    }
    scratchContents.clear();
    scratchCapacity = 0;
    scratchUsed = 0;
    scratchFirst = 0;
    if (matricesBuffer != 0) {
        glDeleteBuffers(1, &matricesBuffer);
        matricesBuffer = 0;
    }
    // The light buffer and the interface buffer go too: their names would
    // otherwise outlive the context and be deleted in the next one, where
    // they may belong to something else.
    if (lightBuffer != 0) {
        glDeleteBuffers(1, &lightBuffer);
        lightBuffer = 0;
    }
    screenBuffer.free();
    interfaceBuffer.free();
    defaultImageShader = ShaderBinding();
    defaultPrimitiveShader = ShaderBinding();
    screenShader = ShaderBinding();
    activeUnit = 0;
    boundTextures.clear();
    states.clear();
    interfaceUsed = false;
    if (context) {
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    icon.reset();
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
}

} // namespace Engine::Render
