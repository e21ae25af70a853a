/*
 * Turns a level's frame into flat lists of world-space vertices and draw records, then replays
 * them with plain GL. collect fixes the camera's view-projection, makes the program and white
 * texture once, empties points and draws, and fills them in painter's order: tiles, flat
 * buildings, other buildings, units, then shots, souls and particles. quad and bar append their
 * vertices to points and a Draw naming that range, so each Draw's first is the point count before
 * its own push. upload copies the finished points into the buffer, so it must follow gathering,
 * and draw only replays what the last collect left.
 */
#include "barequads.h"

#include "engine/graphics/image.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/spriteinstance.h"
#include "engine/math/mat4.h"
#include "engine/render/render.h"
#include "game/collectible.h"
#include "game/level.h"
#include "game/particleemitter.h"
#include "game/projectile.h"
#include "game/tspawner.h"
#include "game/turret.h"
#include "game/unit.h"

#include <SDL2/SDL.h>

#include <cstdio>

using Engine::Math::Orientation;
using Engine::Render::Render;

namespace {

const char* const VERTEX_SOURCE = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
uniform mat4 u_viewProjection;
out vec2 v_uv;
void main()
{
    v_uv = a_uv;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

const char* const FRAGMENT_SOURCE = R"(#version 330 core
uniform sampler2D u_texture;
in vec2 v_uv;
out vec4 o_color;
void main()
{
    o_color = texture(u_texture, v_uv);
}
)";

// Gives back the shader name, or 0 when compilation fails, after printing the log and deleting the
// shader, so callers test for 0.
GLuint compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint done = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &done);
    if (!done) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "BareQuads: the shader does not compile: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Reads one integer of GL state; used to save bindings that are put back afterwards.
GLint integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

} // namespace

BareQuads::~BareQuads()
{
    if (program)
        glDeleteProgram(program);
    if (buffer)
        glDeleteBuffers(1, &buffer);
    if (array)
        glDeleteVertexArrays(1, &array);
    if (white)
        glDeleteTextures(1, &white);
}

// Corners go (x, y), (x+w, y), (x+w, y-h), (x, y-h): the rectangle hangs down from (x, y) while v
// grows, so image rows run down the screen. Each corner is moved into world space here on the CPU
// by the orientation's matrix, so the shader only applies the view-projection.
void BareQuads::quad(const Orientation& at, GLuint texture, float x, float y, float w, float h, float u0,
    float v0, float u1, float v1)
{
    const Mat4 model = at.getMatrix();
    const float corners[4][4]
        = { { x, y, u0, v0 }, { x + w, y, u1, v0 }, { x + w, y - h, u1, v1 }, { x, y - h, u0, v1 } };
    draws.push_back({ texture, GL_QUADS, static_cast<GLint>(points.size()), 4 });
    for (const auto& c : corners) {
        const Vec4 p = model * Vec4(c[0], c[1], 0.0f, 1.0f);
        points.push_back({ { p.x, p.y, p.z }, { c[2], c[3] } });
    }
}

// The frame's image is a rectangle inside a larger texture, so its texture coordinates are that
// rectangle divided by the texture size: an image at x 16, width 16 on a 32-wide texture gives u
// 0.5 to 1.0.
void BareQuads::sprite(const Orientation& at, const Engine::Graphics::SpriteInstance& instance)
{
    const Engine::Graphics::SpriteFrame* frame = instance.frame;
    // Anything without a loaded texture records nothing rather than a draw with texture 0.
    if (!instance.sprite || !frame || !frame->image || !frame->image->getTexture())
        return;
    const Engine::Graphics::Image& image = *frame->image;
    const float tw = static_cast<float>(image.getTexture()->getWidth());
    const float th = static_cast<float>(image.getTexture()->getHeight());
    const float x = static_cast<float>(image.getX());
    const float y = static_cast<float>(image.getY());
    const float w = static_cast<float>(image.getWidth());
    const float h = static_cast<float>(image.getHeight());
    quad(at, image.getTexture()->getId(), static_cast<float>(frame->originX),
        static_cast<float>(frame->originY), w, h, x / tw, y / th, (x + w) / tw, (y + h) / th);
}

// A bar is 4 units tall around y and lies in world space with no orientation; the fifth corner
// repeats the first so the line strip closes the outline.
void BareQuads::bar(float x0, float x1, float y, float z)
{
    const float corners[5][2] = { { x0, y - 2 }, { x1, y - 2 }, { x1, y + 2 }, { x0, y + 2 }, { x0, y - 2 } };
    draws.push_back({ white, GL_LINE_STRIP, static_cast<GLint>(points.size()), 5 });
    for (const auto& c : corners)
        points.push_back({ { c[0], c[1], z }, { 0, 0 } });
    // The fill reuses the first four outline corners as its own four new points, since a draw
    // covers only a contiguous range.
    draws.push_back({ white, GL_QUADS, static_cast<GLint>(points.size()), 4 });
    for (int i = 0; i < 4; ++i)
        points.push_back({ { corners[i][0], corners[i][1], z }, { 0, 0 } });
}

void BareQuads::tiles(Game::Level& level)
{
    const float w = static_cast<float>(level.getFieldWidth());
    const float h = static_cast<float>(level.getFieldHeight());
    Orientation at = Orientation::PLANE_XY;
    for (int y = 0; y < level.getHeight(); ++y) {
        for (int x = 0; x < level.getWidth(); ++x) {
            const Engine::Graphics::ImagePtr& tile = level.tileFor(*level.fields[y][x]);
            if (!tile || !tile->getTexture())
                continue;
            // The local quad hangs down from its corner, so placing that corner at row y+1 makes a
            // tile of height h cover row y exactly.
            at.position = Vec4(static_cast<float>(x) * w, static_cast<float>(y + 1) * h, 0.0f, 0.0f);
            const float tw = static_cast<float>(tile->getTexture()->getWidth());
            const float th = static_cast<float>(tile->getTexture()->getHeight());
            const float ix = static_cast<float>(tile->getX());
            const float iy = static_cast<float>(tile->getY());
            const float iw = static_cast<float>(tile->getWidth());
            const float ih = static_cast<float>(tile->getHeight());
            quad(at, tile->getTexture()->getId(), 0.0f, 0.0f, iw, ih, ix / tw, iy / th, (ix + iw) / tw,
                (iy + ih) / th);
        }
    }
}

void BareQuads::buildings(Game::Level& level, Camera& camera, bool flat)
{
    using Game::Turret;
    const Vec4 scale(1.0f, 1.0f, 1.0f, 0.0f);
    for (auto& row : level.fields) {
        for (auto& field : row) {
            Turret* building = field->building;
            // Called once for flat buildings and once for the rest, so every flat one is drawn
            // beneath the others.
            if (!building || building->isFlat() != flat || !building->sprite.frame)
                continue;
            const Orientation billboard(camera, level.fieldCentre(building->position));
            sprite(billboard, building->sprite);
            const int type = building->getType();
            if ((type == Turret::SINGLE_TARGET || type == Turret::AREA_OF_EFFECT || type == Turret::MINE)
                && building->upgradeSprite.frame) {
                // Markers stack in pairs, the left one rising and the right one falling by 8 per
                // level: with fields 20 wide, side is 8 and level 2 puts them at (-8, 16) and (8,
                // -16) from the billboard.
                const float side = 0.4f * static_cast<float>(level.getFieldWidth());
                for (int i = 0; i < building->upgradeLevel; ++i) {
                    const float step = 8.0f * static_cast<float>(i);
                    sprite(Orientation(billboard.position + Vec4(-side, step, 0, 0), billboard.direction,
                               billboard.up, scale),
                        building->upgradeSprite);
                    sprite(Orientation(billboard.position + Vec4(side, -step, 0, 0), billboard.direction,
                               billboard.up, scale),
                        building->upgradeSprite);
                }
            }
            // Only burrows can glow; other buildings fail the cast and add nothing.
            auto* burrow = dynamic_cast<Game::TSpawner*>(building);
            if (burrow && burrow->state == Game::TSpawner::OVERCHARGE && burrow->overchargeSprite.frame) {
                // Raised by 2 in z off the field centre, then given the unit scale with the glow
                // billboard's own direction and up.
                const Orientation glow(camera, level.fieldCentre(building->position) + Vec4(0, 0, 2, 0));
                sprite(Orientation(glow.position, glow.direction, glow.up, scale), burrow->overchargeSprite);
            }
        }
    }
}

void BareQuads::units(Game::Level& level, Camera& camera)
{
    for (const auto& unit : level.units) {
        if (!unit->sprite.frame)
            continue;
        if (unit->getKind() == Game::Unit::ACOLYTE) {
            // An acolyte standing on the player base's field is not drawn at all, not even its
            // health bar.
            const Game::Field* field = level.getField(level.fieldAt(unit->position));
            if (field && field->building && field->building->getType() == Game::Turret::PLAYER_BASE)
                continue;
        }
        sprite(Orientation(camera, unit->position), unit->sprite);
        // Bars only for the wounded: health 0 or below, a full bar, or a NaN health all skip,
        // since each comparison is false for NaN.
        if (!(unit->health > 0.0f) || !(unit->health < unit->maxHealth) || !unit->sprite.frame->image)
            continue;
        const int width = unit->sprite.frame->image->getWidth();
        // Integer halving: an image 15 wide gives half 7.
        const float half = static_cast<float>(width / 2);
        const float r = unit->health / unit->maxHealth;
        const Vec4& p = unit->position;
        // The full-width back bar sits 0.1 below the unit in z; the front bar spans
        // health/maxHealth of the width, so 30 of 40 on a 16-wide image runs from p.x-8 to p.x+4.
        bar(p.x - half, p.x + half, p.y, p.z - 0.1f);
        bar(p.x - half, p.x - half + r * static_cast<float>(width), p.y, p.z);
    }
}

void BareQuads::others(Game::Level& level, Camera& camera)
{
    for (const auto& shot : level.projectiles)
        sprite(Orientation(camera, shot->position), shot->sprite);
    for (const auto& soul : level.souls)
        sprite(Orientation(camera, soul->position), soul->sprite);
    // One camera orientation is built at the origin and shared by every particle, each being
    // shifted by its own position instead of making a new orientation.
    const Orientation base(camera, Vec4());
    const Vec4 scale(1.0f, 1.0f, 1.0f, 0.0f);
    for (const auto& emitter : level.particleEmitters) {
        for (const Game::Particle& particle : emitter->particles) {
            // Dead particles stay in the emitter's list but are skipped.
            if (particle.life > 0.0f)
                sprite(Orientation(particle.position + base.position, base.direction, base.up, scale),
                    emitter->sprite);
        }
    }
}

bool BareQuads::collect(Game::Level& level, Camera& camera)
{
    if (camera.viewDirty)
        camera.updateView();
    const Mat4 product = camera.projectionMatrix * camera.viewMatrix;
    // Transposed so the sixteen floats run column by column, as glUniformMatrix4fv reads them with
    // transpose set to GL_FALSE.
    const Mat4 columns = product.transposed();
    for (int i = 0; i < 16; ++i)
        viewProjection[i] = columns.m[i];
    // The program is made before anything is cleared, so a failure leaves the earlier recording
    // untouched.
    if (!makeProgram())
        return false;
    points.clear();
    draws.clear();
    tiles(level);
    buildings(level, camera, true);
    buildings(level, camera, false);
    units(level, camera);
    others(level, camera);
    return upload();
}

bool BareQuads::makeProgram()
{
    // Built once; later collects reuse the program and the white texture.
    if (program)
        return true;
    const GLuint vertex = compile(GL_VERTEX_SHADER, VERTEX_SOURCE);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, FRAGMENT_SOURCE);
    if (!vertex || !fragment)
        return false;
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The shaders can be marked for deletion once linked; they stay attached to the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::fprintf(stderr, "BareQuads: the program does not link\n");
        return false;
    }
    // The renderer's texture binding is saved and restored around making the white texture, so
    // that it does not change under the renderer.
    const GLint previous = integer(GL_TEXTURE_BINDING_2D);
    const unsigned char pixel[4] = { 255, 255, 255, 255 };
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return true;
}

bool BareQuads::upload()
{
    const GLint previousArray = integer(GL_VERTEX_ARRAY_BINDING);
    const GLint previousBuffer = integer(GL_ARRAY_BUFFER_BINDING);
    if (!array)
        glGenVertexArrays(1, &array);
    if (!buffer)
        glGenBuffers(1, &buffer);
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Every collect uploads the whole point list again in place of the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(Point)), points.data(),
        GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    // Attribute 0 is the position and 1 the uv, matching the vertex shader's locations; the stride
    // is one Point.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Point), reinterpret_cast<const void*>(0));
    glVertexAttribPointer(
        1, 2, GL_FLOAT, GL_FALSE, sizeof(Point), reinterpret_cast<const void*>(offsetof(Point, uv)));
    // The attribute layout has already been recorded in array, so the previous bindings can be put
    // back at once.
    glBindVertexArray(static_cast<GLuint>(previousArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousBuffer));
    return array != 0 && buffer != 0;
}

void BareQuads::draw()
{
    // What the renderer believes bound; given back at the end.
    const GLint previousProgram = integer(GL_CURRENT_PROGRAM);
    const GLint previousArray = integer(GL_VERTEX_ARRAY_BINDING);
    const GLint previousUnit = integer(GL_ACTIVE_TEXTURE);
    const GLint previousFrameBuffer = integer(GL_DRAW_FRAMEBUFFER_BINDING);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const bool depth = glIsEnabled(GL_DEPTH_TEST);
    // The 2D texture binding belongs to the active unit, so unit 0 is selected before reading it
    // and the old unit is kept to restore.
    glActiveTexture(GL_TEXTURE0);
    const GLint previousTexture = integer(GL_TEXTURE_BINDING_2D);

    int width = 0;
    int height = 0;
    Render* render = Render::getInstance();
    render->getWindowSize(&width, &height);
    // Draws into the default framebuffer over the window's full size, whatever target the renderer
    // had bound.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "u_viewProjection"), 1, GL_FALSE, viewProjection);
    glBindVertexArray(array);
    // Starts at 0, so the first draw with any real texture binds it, and later binds happen only
    // when the texture changes from the previous draw.
    GLuint bound = 0;
    for (const Draw& d : draws) {
        if (d.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, d.texture);
            bound = d.texture;
        }
        glDrawArrays(d.mode, d.first, d.count);
    }
    SDL_GL_SwapWindow(render->getWindow());

    // Rebinding the texture before restoring the active unit puts it back on unit 0, where it was
    // read.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    glActiveTexture(static_cast<GLenum>(previousUnit));
    glBindVertexArray(static_cast<GLuint>(previousArray));
    glUseProgram(static_cast<GLuint>(previousProgram));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousFrameBuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (depth)
        glEnable(GL_DEPTH_TEST);
}
