// GLTest: the base fixture of every *_gltest.cpp suite.
//
// The first test of a process starts the real renderer once, in a window of
// the screen's size on the display that test.sh starts (Render::init with
// the desktop's size, "Tulbenki", "image/icon.png", Render::WINDOWED), so the
// window and both frame buffers have the same size, and keeps it until the
// process ends. Every test then begins on a fresh frame
// (Render::present): world layer, screen buffer cleared and current, default
// image shader, white tint. A test fails in SetUp when the renderer cannot
// start (no DISPLAY, no GL).
//
// Helpers for reading pictures back and making small textures.
#pragma once

#include "engine/math/camera.h"
#include "engine/math/orientation.h"
#include "engine/render/texture.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

class GLFixture {
public:
    // Starts the renderer on the first call; true while it is up.
    static bool init();
    // Asks the display to keep the renderer's window contents where other
    // windows cover it (test processes run side by side on one display), so
    // the window can be read back; done by init, and needed again after a
    // test makes a new window.
    static bool keepWindowContents();
    // Frees the renderer and starts it again as init does, windowed at
    // width x height (0 x 0: the screen's size, the fixture's own window);
    // true when it is up again.
    static bool restart(int width = 0, int height = 0);
};

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba& x, const Rgba& y)
    {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend bool operator!=(const Rgba& x, const Rgba& y) { return !(x == y); }
    friend std::ostream& operator<<(std::ostream& out, const Rgba& c)
    {
        return out << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
    }
};

// The flat colours the suites paint with and read back; NOTHING is a pixel
// of a cleared buffer.
inline constexpr Rgba RED { 255, 0, 0, 255 };
inline constexpr Rgba GREEN { 0, 255, 0, 255 };
inline constexpr Rgba BLUE { 0, 0, 255, 255 };
inline constexpr Rgba WHITE { 255, 255, 255, 255 };
inline constexpr Rgba BLACK { 0, 0, 0, 255 };
inline constexpr Rgba YELLOW { 255, 255, 0, 255 };
inline constexpr Rgba MAGENTA { 255, 0, 255, 255 };
inline constexpr Rgba CYAN { 0, 255, 255, 255 };
inline constexpr Rgba NOTHING { 0, 0, 0, 0 };

// The pixel (x, y) of a frame buffer, y counted from its top row. fbo 0 reads
// the renderer's window as the display shows it after the last present
// (alpha 255). Waits for all pending drawing first (Render::flush, which
// issues the renderer's batched draws, then glFinish). Leaves the read
// binding as it found it.
Rgba readPixel(GLuint fbo, int height, int x, int y);

// The whole window as the display shows it, row by row from the top, in one
// read; waits for pending drawing like readPixel.
std::vector<Rgba> readWindow();

// A texture of w x h pixels given row by row from the top, as a TexturePtr
// that owns the GL texture. Leaves the texture binding as it found it.
Engine::Render::TexturePtr makeTexture(int w, int h, const std::vector<Rgba>& pixels);

class GLTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Screen pixels from the top left: where a quad drawn on the interface
    // layer (or under a screen camera) hangs from.
    static Engine::Math::Orientation onScreen(float x, float y)
    {
        Engine::Math::Orientation at = Engine::Math::Orientation::SCREEN;
        at.position = Vec4(x, y, 0, 0);
        return at;
    }
    // A pixel of the renderer's screen buffer, interface buffer or window,
    // y counted from the top.
    static Rgba screenPixel(int x, int y);
    static Rgba interfacePixel(int x, int y);
    static Rgba windowPixel(int x, int y);
    // A camera in screen pixels of the buffers' size: origin at the top
    // left, y downwards, as the interface layer's.
    static Camera pixelCamera();
    // The game's view of the board: an orthographic orbit camera at pixel
    // scale round the origin, turned 30 degrees and looking down at 45.
    static Camera orbitCamera();
    // 8 x 8: red top left, green top right, blue bottom left, white bottom
    // right.
    static Engine::Render::TexturePtr quarters();
    // The "Uniforms" block as the programs read it: the 32 floats (view, then
    // projection, column-major) of the buffer on binding point 0; a failure
    // and zeros when none is bound there.
    static std::vector<float> uniformsBlock();
    static GLint integer(GLenum name)
    {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }
};
