// BareQuads: the draws of bench_render's late-game frame issued by a bare GL
// loop, the yardstick of what the same pixels cost without the renderer.
//
// collect walks the level as Level::draw does (tiles, flat buildings, the
// other buildings with their upgrade markers and a burrow's glow, units
// with the two rectangles of a wounded one's health bar, shots, souls,
// particles) and records each draw the renderer is asked for: a textured
// quad at the same place under the same camera, with the same texture and
// rectangle, or, for a health-bar rectangle, its outline strip and its fill
// quad. draw then issues exactly those draws, one glDrawArrays each, with
// one program, one vertex array over one static buffer and the camera's
// matrices given once; only the texture is bound when it changes (the bars
// take a white one). It draws straight into the window, with blending and
// without depth test, clears it first and swaps at the end, and leaves the
// GL state the renderer believes in as it found it.
//
// Made by the benchmark after the renderer has started; owns its program,
// buffer, vertex array and white texture until destroyed. Main thread only.
#pragma once

#include "engine/math/camera.h"
#include "engine/math/orientation.h"
#include "engine/math/vec4.h"

#include <GL/glew.h>

#include <vector>

namespace Engine::Graphics {
class SpriteInstance;
}
namespace Game {
class Level;
}

class BareQuads {
public:
    BareQuads() = default;
    ~BareQuads();
    BareQuads(const BareQuads&) = delete;
    BareQuads& operator=(const BareQuads&) = delete;

    // Records the draws of the level's frame under the camera and uploads
    // them; false when the program or the buffer cannot be made.
    bool collect(Game::Level& level, Camera& camera);
    // One frame of the recorded draws into the window, swapped.
    void draw();
    int drawCount() const { return static_cast<int>(draws.size()); }

private:
    struct Point {
        float position[3];
        float uv[2];
    };
    struct Draw {
        GLuint texture;
        GLenum mode;
        GLint first;
        GLsizei count;
    };

    void quad(const Engine::Math::Orientation& at, GLuint texture, float x, float y, float w, float h,
        float u0, float v0, float u1, float v1);
    void sprite(const Engine::Math::Orientation& at, const Engine::Graphics::SpriteInstance& instance);
    void bar(float x0, float x1, float y, float z);
    void tiles(Game::Level& level);
    void buildings(Game::Level& level, Camera& camera, bool flat);
    void units(Game::Level& level, Camera& camera);
    void others(Game::Level& level, Camera& camera);
    bool makeProgram();
    bool upload();

    std::vector<Point> points;
    std::vector<Draw> draws;
    float viewProjection[16] = {}; // column-major, as uploaded
    GLuint program = 0;
    GLuint buffer = 0;
    GLuint array = 0;
    GLuint white = 0;
};
