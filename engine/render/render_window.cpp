// The renderer's facilities beyond the frame itself: window mode and size
// changes, the directional light, shifting the view, the post-process screen
// shader, small queries and shortcuts.
#include "engine/debug/log.h"
#include "engine/render/render.h"

#include <cstdint>

namespace Engine::Render {

namespace {

Uint32 fullscreenFlags(int mode)
{
    switch (mode) {
    case Render::FULLSCREEN_DESKTOP:
        return SDL_WINDOW_FULLSCREEN_DESKTOP;
    case Render::FULLSCREEN:
        return SDL_WINDOW_FULLSCREEN;
    default:
        return 0;
    }
}

} // namespace

bool Render::setFullscreen(int mode)
{
    if (mode == windowMode)
        return true;
    if (mode != WINDOWED && mode != FULLSCREEN_DESKTOP && mode != FULLSCREEN) {
        // No such mode: the windowing library is not asked with made-up flags.
        Log::error(LOG_HERE, "Render.setFullscreen: Nie udalo sie przelaczyc z/na pelny ekran");
        return false;
    }
    Log::info(LOG_HERE, "Render.setFullscreen: Przełączanie na %s", modeWord(mode));
    if (SDL_SetWindowFullscreen(window, fullscreenFlags(mode)) != 0) {
        Log::error(LOG_HERE, "Render.setFullscreen: Nie udalo sie przelaczyc z/na pelny ekran");
        return false;
    }
    windowMode = mode;
    return true;
}

bool Render::setResolution(int width, int height, int mode)
{
    Log::info(LOG_HERE, "Render.setResolution: Zmiana rozdzielczości na %dx%dpx", width, height);
    // The buffers first: when they cannot be had at this size, the window
    // stays as it is too.
    if (!resizeBuffers(width, height))
        return false;
    SDL_SetWindowSize(window, width, height);
    return setFullscreen(mode);
}

bool Render::resizeBuffers(int width, int height)
{
    if (!context || width <= 0 || height <= 0) {
        Log::error(LOG_HERE, "Render.setResolution: Nie udalo sie zmienic rozmiaru buforow na %dx%dpx", width,
            height);
        return false;
    }
    if (screenBuffer.width == width && screenBuffer.height == height && interfaceBuffer.width == width
        && interfaceBuffer.height == height)
        return true;

    FrameBuffer screen;
    FrameBuffer ui;
    const bool made = screen.init(width, height, FrameBuffer::COLOR | FrameBuffer::DEPTH)
        && ui.init(width, height, FrameBuffer::COLOR);
    if (made) {
        screenBuffer.free();
        interfaceBuffer.free();
        // The states point at the two members, so they follow the new ones.
        screenBuffer = screen;
        interfaceBuffer = ui;
        interfaceCamera.setScreen(static_cast<float>(width), static_cast<float>(height));
    } else {
        // A failed init leaves nothing; the one made before it goes.
        screen.free();
        ui.free();
        Log::error(LOG_HERE, "Render.setResolution: Nie udalo sie zmienic rozmiaru buforow na %dx%dpx", width,
            height);
    }
    if (!states.empty()) {
        RenderState& state = top();
        if (made && state.camera == &interfaceCamera)
            applyCamera(interfaceCamera);
        // Making and deleting frame buffers moved the bindings: the current
        // target is bound again, with a viewport of its (new) size.
        if (state.target) {
            glBindFramebuffer(GL_FRAMEBUFFER, state.target->fbo);
            glViewport(0, 0, state.target->width, state.target->height);
        }
    }
    return made;
}

bool Render::toggleFullscreen()
{
    return setFullscreen(windowMode != WINDOWED ? WINDOWED : FULLSCREEN_DESKTOP);
}

void Render::setLight(const Vec4& direction, const Vec4& colour)
{
    RenderState& state = top();
    state.lightOn = true;
    state.lightDirection = Vec4(-direction.x, -direction.y, -direction.z, 0.0f);
    state.lightColour = colour;
    const float block[8] = { state.lightDirection.x, state.lightDirection.y, state.lightDirection.z,
        state.lightDirection.w, colour.x, colour.y, colour.z, colour.w };
    glBindBuffer(GL_UNIFORM_BUFFER, lightBuffer);
    glBufferData(GL_UNIFORM_BUFFER, sizeof block, block, GL_DYNAMIC_DRAW);
}

void Render::setLightOff() { top().lightOn = false; }

void Render::translateView(const Vec4& offset)
{
    RenderState& state = top();
    // The state keeps the view transposed: the view's row r, column c is at
    // at(c, r). view x translation(-offset) changes the fourth column only.
    Mat4& view = state.view;
    for (int row = 0; row < 3; ++row)
        view.at(3, row)
            -= offset.x * view.at(0, row) + offset.y * view.at(1, row) + offset.z * view.at(2, row);
    uploadMatrices(state);
}

void Render::setScreenShader(const ShaderBinding& binding)
{
    if (!binding.shader)
        return;
    screenShader = binding;
}

void Render::clearScreenShader() { screenShader = ShaderBinding(); }

void Render::useScreenTarget() { setTarget(&screenBuffer, false); }

void Render::useDefaultShader() { useShader(defaultImageShader); }

void Render::setDepthTest(bool on) { applyDepthTest(on); }

void Render::getWindowSize(int* width, int* height) const
{
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    if (window)
        SDL_GetWindowSize(window, width, height);
}

void Render::getScreenSize(int* width, int* height) const
{
    if (width)
        *width = screenBuffer.width;
    if (height)
        *height = screenBuffer.height;
}

namespace {

// The quotient rounded towards minus infinity; the divisor is positive.
int64_t floorDivide(int64_t dividend, int64_t divisor)
{
    const int64_t quotient = dividend / divisor;
    return (dividend % divisor != 0 && dividend < 0) ? quotient - 1 : quotient;
}

} // namespace

bool Render::pictureFromWindow(int mode, int bufferWidth, int bufferHeight, int windowWidth, int windowHeight,
    int x, int y, int* pictureX, int* pictureY)
{
    if (bufferWidth <= 0 || bufferHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
        *pictureX = x;
        *pictureY = y;
        return true;
    }
    const Placement place = placePicture(mode, bufferWidth, bufferHeight, windowWidth, windowHeight);
    // The picture's top edge, in window pixels from the top.
    const int64_t left = place.x;
    const int64_t top = static_cast<int64_t>(windowHeight) - place.y - place.height;
    // The buffer pixel under the window pixel's centre, as the linear copy
    // samples it.
    *pictureX = static_cast<int>(floorDivide((2 * (x - left) + 1) * bufferWidth, 2 * int64_t(place.width)));
    *pictureY = static_cast<int>(floorDivide((2 * (y - top) + 1) * bufferHeight, 2 * int64_t(place.height)));
    return x >= left && x < left + place.width && y >= top && y < top + place.height;
}

bool Render::toPicture(int x, int y, int* pictureX, int* pictureY) const
{
    int windowWidth = 0;
    int windowHeight = 0;
    getWindowSize(&windowWidth, &windowHeight);
    return pictureFromWindow(windowMode, screenBuffer.width, screenBuffer.height, windowWidth, windowHeight,
        x, y, pictureX, pictureY);
}

int Render::getScreenWidth() const { return screenBuffer.width; }

int Render::getScreenHeight() const { return screenBuffer.height; }

int Render::getMaxTextureSize() const
{
    GLint size = 0;
    glGetIntegerv(GL_MAX_RECTANGLE_TEXTURE_SIZE, &size);
    return size;
}

} // namespace Engine::Render
