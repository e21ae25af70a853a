#include "engine/render/render.h"

#include "engine/debug/log.h"
#include "engine/graphics/bitmapmanager.h"
#include "engine/render/vertex.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Engine::Render {

namespace {

const char* errorText(GLenum error) { return reinterpret_cast<const char*>(gluErrorString(error)); }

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

Render* Render::getInstance()
{
    static Render* instance = new Render();
    return instance;
}

Render::Render() { states.reserve(8); }

Render::~Render() { free(); }

bool Render::init(int width, int height, const std::string& title, const std::string& iconPath, int mode)
{
    if (window) {
        Log::warning(LOG_HERE, "Render.init: Powtorna inicjalizacja rendera");
        return true;
    }
    Log::info(LOG_HERE, "Render.init: Startowanie rendera...");
    Log::debug(LOG_HERE, "Render.init: [%dx%dpx][title \"%s\"][icon \"%s\"][mode %s]", width, height,
        title.c_str(), iconPath.c_str(), modeWord(mode));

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
    const int bufferWidth = display.w;
    const int bufferHeight = display.h;

    if (!iconPath.empty()) {
        icon = Engine::Graphics::BitmapPtr(iconPath);
        if (icon)
            setWindowIcon();
    }

    SDL_ShowWindow(window);
    Log::info(LOG_HERE, "Render.init: Tworzenie kontekstu OpenGLa...");
    context = SDL_GL_CreateContext(window);
    if (!context) {
        // No context, so no GL error to ask for: the windowing library knows why.
        Log::error(LOG_HERE, "Render.init: Nie udalo sie utworzyc kontekstu OpenGLa: %s", SDL_GetError());
        return false;
    }
    Log::ok(LOG_HERE, "Render.init: Utworzono kontenst OpenGLa");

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

    Log::info(LOG_HERE, "Render.init: Inicjalizacja GLEWa...");
    GLenum glew = glewInit();
    if (glew != GLEW_OK) {
        Log::error(LOG_HERE, "Render.init: Nie udalo sie zainicjalizowac GLEWa: %s",
            reinterpret_cast<const char*>(glewGetErrorString(glew)));
        return false;
    }
    Log::ok(LOG_HERE, "Render.init: Zainicjalizowano GLEWa");
    // The queries above may leave errors of their own (a name unknown to an
    // old driver); they belong to nobody.
    while (glGetError() != GL_NO_ERROR) { }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    Log::info(LOG_HERE, "Render.init: Inicjalizacja buforow...");
    glGenBuffers(1, &scratchBuffer);
    if (scratchBuffer == 0) {
        Log::error(LOG_HERE, "Render.init: Nie udalo sie zainicjowac VBO [GLid: %u]", 0u);
        GLenum error = glGetError();
        if (error != GL_NO_ERROR)
            Log::error(LOG_HERE, "Render.%s: Blad: %s", "init", errorText(error));
        return false;
    }
    Log::ok(LOG_HERE, "Render.init: Udalo sie zainicjowac VBO");
    glGenBuffers(1, &matricesBuffer);
    if (matricesBuffer == 0) {
        Log::error(LOG_HERE, "Render.init: Nie udalo sie zainicjowac UBO (macierze) [GLid: %u]", 0u);
        GLenum error = glGetError();
        if (error != GL_NO_ERROR)
            Log::error(LOG_HERE, "Render.%s: Blad: %s", "init", errorText(error));
        return false;
    }
    glGenBuffers(1, &lightBuffer);
    if (lightBuffer == 0) {
        Log::error(LOG_HERE, "Render.init: Nie udalo sie zainicjowac UBO (swiatlo) [GLid: %u]", 0u);
        GLenum error = glGetError();
        if (error != GL_NO_ERROR)
            Log::error(LOG_HERE, "Render.%s: Blad: %s", "init", errorText(error));
        return false;
    }
    Log::ok(LOG_HERE, "Render.init: Udalo sie zainicjowac UBO");

    if (!screenBuffer.init(bufferWidth, bufferHeight, FrameBuffer::COLOR | FrameBuffer::DEPTH)) {
        Log::error(LOG_HERE, "Render.init: Nie udalo sie zainicjowac buforu ekranu");
        return false;
    }
    if (!interfaceBuffer.init(bufferWidth, bufferHeight, FrameBuffer::COLOR)) {
        Log::error(LOG_HERE, "Render.init: Nie udalo sie zainicjowac buforu interfejsu");
        return false;
    }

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

    interfaceCamera.setScreen(static_cast<float>(bufferWidth), static_cast<float>(bufferHeight));

    if (SDL_GL_SetSwapInterval(1) != 0)
        Log::warning(LOG_HERE, "Render.init: Nie udalo sie wlaczyc vsynca");

    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);

    states.clear();
    states.push_back(RenderState());
    uploadMatrices(top());
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        Log::error(LOG_HERE, "Render.%s: Blad: %s", "init", errorText(error));

    setTarget(&screenBuffer, true);
    useShader(defaultImageShader);

    TexturePtr loading("image/loading.png");
    if (loading) {
        Log::info(LOG_HERE, "Render.init: Wyswietlanie ekranu wczytywania");
        setLayer(LAYER_INTERFACE);
        const Engine::Math::Orientation& screen = Engine::Math::Orientation::SCREEN;
        const float left = (static_cast<float>(getWidth()) - static_cast<float>(loading->getWidth())) * 0.5f;
        Engine::Math::Orientation at(screen.position + Vec4(left, 0.0f, 0.0f, 0.0f), screen.direction,
            screen.up, Vec4(1.0f, 1.0f, 1.0f, 0.0f));
        drawTexture(at, loading);
        present();
    }
    return true;
}

void Render::free()
{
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
    forgetUniforms();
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

int Render::getWidth() const
{
    int width = 0;
    if (window)
        SDL_GetWindowSize(window, &width, nullptr);
    return width;
}

int Render::getHeight() const
{
    int height = 0;
    if (window)
        SDL_GetWindowSize(window, nullptr, &height);
    return height;
}

Camera* Render::getCamera() const { return states.empty() ? nullptr : states.back().camera; }

void Render::uploadMatrices(const RenderState& state)
{
    float matrices[32];
    std::memcpy(matrices, state.view.m, sizeof state.view.m);
    std::memcpy(matrices + 16, state.projection.m, sizeof state.projection.m);
    glBindBuffer(GL_UNIFORM_BUFFER, matricesBuffer);
    glBufferData(GL_UNIFORM_BUFFER, sizeof matrices, matrices, GL_DYNAMIC_DRAW);
}

void Render::setLayer(int layer)
{
    RenderState& state = top();
    if (layer == state.layer)
        return;
    state.layer = layer;
    if (layer == LAYER_WORLD) {
        setTarget(&screenBuffer, false);
        glEnable(GL_DEPTH_TEST);
    } else if (layer == LAYER_INTERFACE) {
        interfaceUsed = true;
        applyCamera(interfaceCamera);
        setTarget(&interfaceBuffer, false);
        glDisable(GL_DEPTH_TEST);
    }
}

void Render::applyCamera(Camera& camera)
{
    if (camera.viewDirty)
        camera.updateView();
    RenderState& state = top();
    state.view = camera.viewMatrix.transposed();
    state.projection = camera.projectionMatrix.transposed();
    uploadMatrices(state);
    state.camera = &camera;
}

void Render::setColor(const Vec4& colour) { top().colour = colour; }

Vec4 Render::getColor() const { return states.back().colour; }

void Render::setTarget(FrameBuffer* target, bool clear)
{
    if (!target)
        return;
    RenderState& state = top();
    if (target != state.target) {
        state.target = target;
        glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
        glViewport(0, 0, target->width, target->height);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (clear)
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Render::setShader(Shader* shader)
{
    RenderState& state = top();
    if (shader == state.shader)
        return;
    state.shader = shader;
    // What the last program was given says nothing about this one.
    forgetUniforms();
    if (!shader) {
        glUseProgram(0);
        return;
    }
    const GLuint program = shader->getProgram();
    glUseProgram(program);
    GLuint index = shader->getUniformBlockIndex("Uniforms");
    if (index != GL_INVALID_INDEX) {
        glUniformBlockBinding(program, index, 0);
        glBindBufferBase(GL_UNIFORM_BUFFER, 0, matricesBuffer);
    }
    if (state.lightOn) {
        index = shader->getUniformBlockIndex("Light");
        if (index != GL_INVALID_INDEX) {
            glUniformBlockBinding(program, index, 1);
            glBindBufferBase(GL_UNIFORM_BUFFER, 1, lightBuffer);
        }
    }
}

void Render::useShader(ShaderBinding& binding)
{
    setShader(binding.shader.get());
    applyBinding(binding);
}

void Render::pushState() { states.push_back(states.back()); }

void Render::popState()
{
    if (states.size() <= 1)
        return;
    const RenderState& below = states[states.size() - 2];
    uploadMatrices(below);
    glEnable(GL_DEPTH_TEST);
    FrameBuffer* target = below.target;
    Shader* shader = below.shader;
    // Both compare with the entry that goes, so GL hears only of what differs.
    setTarget(target, false);
    setShader(shader);
    states.pop_back();
}

void Render::bindTexture(int unit, GLuint id)
{
    if (unit < 0)
        return;
    if (unit != activeUnit) {
        activeUnit = unit;
        glActiveTexture(GL_TEXTURE0 + unit);
    }
    if (unit >= static_cast<int>(boundTextures.size())) {
        // Outside the cache (no context yet, or a unit the card lacks).
        glBindTexture(GL_TEXTURE_2D, id);
        return;
    }
    if (boundTextures[unit] != id) {
        boundTextures[unit] = id;
        glBindTexture(GL_TEXTURE_2D, id);
    }
}

void Render::bindTexture(int unit, const TexturePtr& texture)
{
    bindTexture(unit, texture ? texture->getId() : 0);
}

void Render::forgetTexture(GLuint id)
{
    for (GLuint& bound : boundTextures) {
        if (bound == id)
            bound = 0;
    }
}

void Render::forgetTexture(const TexturePtr& texture)
{
    if (texture)
        forgetTexture(texture->getId());
}

GLint Render::streamScratch(const Vertex* vertices, size_t count)
{
    glBindBuffer(GL_ARRAY_BUFFER, scratchBuffer);
    // Draws in a row often give the same vertices (a quad's vertices do not
    // depend on where it stands): those are drawn again from where they lie.
    if (count == scratchContents.size()
        && std::memcmp(scratchContents.data(), vertices, count * sizeof(Vertex)) == 0)
        return scratchFirst;
    const size_t bytes = count * sizeof(Vertex);
    if (bytes == 0)
        return 0;
    // New vertices go behind the last ones, into room no queued draw reads,
    // so writing them never waits for the driver; a full buffer gets fresh
    // storage and the old one stays with the draws that still read it.
    if (scratchUsed + bytes > scratchCapacity) {
        scratchCapacity = std::max(SCRATCH_BYTES, bytes);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratchCapacity), nullptr, GL_STREAM_DRAW);
        scratchUsed = 0;
    }
    void* room = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(scratchUsed),
        static_cast<GLsizeiptr>(bytes),
        GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (room) {
        std::memcpy(room, vertices, bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        glBufferSubData(
            GL_ARRAY_BUFFER, static_cast<GLintptr>(scratchUsed), static_cast<GLsizeiptr>(bytes), vertices);
    }
    scratchContents.assign(vertices, vertices + count);
    scratchFirst = static_cast<GLint>(scratchUsed / sizeof(Vertex));
    scratchUsed += bytes;
    return scratchFirst;
}

Render::Placement Render::placePicture(
    int mode, int bufferWidth, int bufferHeight, int windowWidth, int windowHeight)
{
    Placement placement;
    if (mode == WINDOWED || bufferWidth <= 0 || bufferHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
        placement.width = bufferWidth;
        placement.height = bufferHeight;
        return placement;
    }
    // W / c >= H / d, compared exactly: the window is relatively at least as
    // wide as the buffer, so the picture takes its full height.
    const int64_t c = bufferWidth;
    const int64_t d = bufferHeight;
    const int64_t W = windowWidth;
    const int64_t H = windowHeight;
    if (W * d >= H * c) {
        placement.height = windowHeight;
        placement.width = static_cast<int>((c * H + d - 1) / d); // ceil(c / d * H)
        placement.x = (windowWidth - placement.width) / 2;
    } else {
        placement.width = windowWidth;
        placement.height = static_cast<int>(W * d / c); // floor(W / (c / d))
        placement.y = (windowHeight - placement.height) / 2;
    }
    return placement;
}

void Render::present()
{
    if (states.empty())
        return;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    const Placement place
        = placePicture(windowMode, screenBuffer.width, screenBuffer.height, windowWidth, windowHeight);

    Camera identity;
    identity.setIdentity();
    applyCamera(identity);

    // One quad over the whole placement: the viewport is the placement, so
    // the interface lies exactly over the world picture whatever the sizes.
    Vertex quad[4] = {};
    quad[0].position = Vec4(-1.0f, -1.0f, 0.0f);
    quad[0].uv = Vec4(0.0f, 0.0f, 0.0f);
    quad[1].position = Vec4(-1.0f, 1.0f, 0.0f);
    quad[1].uv = Vec4(0.0f, 1.0f, 0.0f);
    quad[2].position = Vec4(1.0f, 1.0f, 0.0f);
    quad[2].uv = Vec4(1.0f, 1.0f, 0.0f);
    quad[3].position = Vec4(1.0f, -1.0f, 0.0f);
    quad[3].uv = Vec4(1.0f, 0.0f, 0.0f);
    const GLint first = streamScratch(quad, 4);
    enableQuadAttributes();
    glViewport(place.x, place.y, place.width, place.height);
    // The composed layers are flat pictures: no depth test between them.
    glDisable(GL_DEPTH_TEST);

    const Mat4 unit = Mat4::identity();
    const Vec4 white(1.0f, 1.0f, 1.0f, 1.0f);
    if (screenShader.shader) {
        useShader(screenShader);
        uploadUniform(screenShader.shader->getUniformLocation("time"),
            Uniform::integer(static_cast<int>(SDL_GetTicks())));
        setModelAndColor(unit, white);
        bindTexture(0, screenBuffer.colorTexture);
        glDrawArrays(GL_QUADS, first, 4);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screenBuffer.fbo);
        glBlitFramebuffer(0, 0, screenBuffer.width, screenBuffer.height, place.x, place.y,
            place.x + place.width, place.y + place.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        const FrameBuffer* bottom = states.front().target;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, bottom ? bottom->fbo : 0);
    }
    if (interfaceUsed) {
        useShader(defaultImageShader);
        setModelAndColor(unit, white);
        bindTexture(0, interfaceBuffer.colorTexture);
        glDrawArrays(GL_QUADS, first, 4);
    }
    disableQuadAttributes();
    SDL_GL_SwapWindow(window);
    glClear(GL_COLOR_BUFFER_BIT);

    const RenderState last = states.front();
    states.clear();
    states.push_back(RenderState());
    if (last.lightOn) {
        top().lightOn = true;
        top().lightDirection = last.lightDirection;
        top().lightColour = last.lightColour;
    }
    useShader(defaultImageShader);
    top().colour = white;
    if (interfaceUsed) {
        setTarget(&interfaceBuffer, true);
        interfaceUsed = false;
    }
    setTarget(&screenBuffer, true);
    glEnable(GL_DEPTH_TEST);
}

void Render::enableQuadAttributes()
{
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, Vertex::STRIDE, reinterpret_cast<const void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, Vertex::STRIDE, reinterpret_cast<const void*>(16));
}

void Render::disableQuadAttributes()
{
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
}

} // namespace Engine::Render
