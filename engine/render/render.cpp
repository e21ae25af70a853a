#include "engine/render/render.h"

#include "engine/render/vertex.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Engine::Render {

Render* Render::getInstance()
{
    static Render* instance = new Render();
    return instance;
}

Render::Render() { states.reserve(8); }

Render::~Render() { free(); }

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
    flushBatch();
    float matrices[32];
    std::memcpy(matrices, state.view.m, sizeof state.view.m);
    std::memcpy(matrices + 16, state.projection.m, sizeof state.projection.m);
    glBindBuffer(GL_UNIFORM_BUFFER, matricesBuffer);
    glBufferData(GL_UNIFORM_BUFFER, sizeof matrices, matrices, GL_DYNAMIC_DRAW);
    // The state keeps its matrices as uploaded, column by column.
    viewProjection = state.projection.transposed() * state.view.transposed();
}

void Render::setLayer(int layer)
{
    RenderState& state = top();
    if (layer == state.layer)
        return;
    state.layer = layer;
    if (layer == LAYER_WORLD) {
        setTarget(&screenBuffer, false);
        applyDepthTest(true);
    } else if (layer == LAYER_INTERFACE) {
        interfaceUsed = true;
        applyCamera(interfaceCamera);
        setTarget(&interfaceBuffer, false);
        applyDepthTest(false);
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
    // What waits in the batch belongs to the target it was drawn for, and
    // comes before a clear.
    if (target != state.target || clear)
        flushBatch();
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
    top().shader = shader;
    // GL may hold the batch's program while the top state names a default
    // one: the caller may upload values to the program right after this.
    makeProgramCurrent(shader);
}

void Render::makeProgramCurrent(Shader* shader)
{
    const GLuint program = shader ? shader->getProgram() : 0;
    if (program == glProgram)
        return;
    glProgram = program;
    glUseProgram(program);
    if (!shader)
        return;
    GLuint index = shader->getUniformBlockIndex("Uniforms");
    if (index != GL_INVALID_INDEX) {
        glUniformBlockBinding(program, index, 0);
        glBindBufferBase(GL_UNIFORM_BUFFER, 0, matricesBuffer);
    }
    if (top().lightOn) {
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
    binding.apply();
}

void Render::pushState() { states.push_back(states.back()); }

void Render::popState()
{
    if (states.size() <= 1)
        return;
    const RenderState& below = states[states.size() - 2];
    uploadMatrices(below);
    applyDepthTest(true);
    FrameBuffer* target = below.target;
    Shader* shader = below.shader;
    // Both compare with the entry that goes, so GL hears only of what differs.
    setTarget(target, false);
    if (shader != top().shader)
        setShader(shader);
    states.pop_back();
}

void Render::bindTexture(int unit, GLuint id)
{
    // The waiting runs bind their own textures on unit 0 when they are
    // issued; they go first, so that this binding is the one that stays.
    if (unit == 0)
        flushBatch();
    bindUnit(unit, id);
}

void Render::bindUnit(int unit, GLuint id)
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
    // The texture may be drawn by a waiting run, or be the target's picture.
    flushBatch();
    for (GLuint& bound : boundTextures) {
        if (bound == id)
            bound = 0;
    }
}

void Render::forgetShader(const Shader* shader)
{
    for (RenderState& state : states) {
        if (state.shader == shader)
            state.shader = nullptr;
    }
    if (shader && shader->getProgram() == glProgram)
        glProgram = NO_PROGRAM;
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
    flushBatch();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);

    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    const Placement place
        = placePicture(windowMode, screenBuffer.width, screenBuffer.height, windowWidth, windowHeight);
    // The world picture is copied over the whole placement: the window needs
    // clearing only for the black bars beside a smaller picture, or under a
    // screen shader, which blends.
    const bool covered
        = place.x == 0 && place.y == 0 && place.width == windowWidth && place.height == windowHeight;
    if (!covered || screenShader.shader)
        glClear(GL_COLOR_BUFFER_BIT);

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
    glViewport(place.x, place.y, place.width, place.height);
    // The composed layers are flat pictures: no depth test between them.
    applyDepthTest(false);

    const Mat4 unit = Mat4::identity();
    const Vec4 white(1.0f, 1.0f, 1.0f, 1.0f);
    if (screenShader.shader) {
        useShader(screenShader);
        glUniform1i(screenShader.shader->getUniformLocation("time"), static_cast<GLint>(SDL_GetTicks()));
        setModelAndColor(unit, white);
        bindTexture(0, screenBuffer.colorTexture);
        drawScratch(GL_QUADS, first, 4);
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
        drawScratch(GL_QUADS, first, 4);
    }
    useVertexArray(0);
    SDL_GL_SwapWindow(window);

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
    applyDepthTest(true);
}

void Render::flush()
{
    if (states.empty())
        return;
    flushBatch();
    makeProgramCurrent(top().shader);
}

void Render::applyDepthTest(bool on)
{
    depthTest = on;
    if (on)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
}

bool Render::beyondView(const Mat4& model, const Vertex* points, size_t count, float pixels) const
{
    const FrameBuffer* target = states.empty() ? nullptr : states.back().target;
    if (!target || target->width <= 0 || target->height <= 0)
        return false;
    const Mat4 clip = viewProjection * model;
    // Beyond each of the six planes of the view by more than the pixels
    // (half a line's width, and a pixel for rounding) across, and by more
    // than a thousandth of the depth range.
    const float across = 1.0f + 2.0f * pixels / static_cast<float>(target->width);
    const float down = 1.0f + 2.0f * pixels / static_cast<float>(target->height);
    const float deep = 1.0f + 1e-3f;
    size_t beyond[6] = {};
    for (size_t i = 0; i < count; ++i) {
        const Vec4& p = points[i].position;
        const Vec4 c = clip * Vec4(p.x, p.y, p.z, 1.0f);
        if (!(c.w > 0.0f))
            return false; // behind a perspective camera's eye: not decided here
        beyond[0] += c.x < -c.w * across;
        beyond[1] += c.x > c.w * across;
        beyond[2] += c.y < -c.w * down;
        beyond[3] += c.y > c.w * down;
        beyond[4] += c.z < -c.w * deep;
        beyond[5] += c.z > c.w * deep;
    }
    for (size_t n : beyond) {
        if (n == count)
            return true;
    }
    return false;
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

void Render::drawScratch(GLenum mode, GLint first, GLsizei count)
{
    // Each change of the vertex state makes the driver validate it again at
    // the next draw, which costs far more than the draw when the buffer was
    // written since: a run of quads, lines and polygons keeps one state.
    useVertexArray(scratchArray);
    glDrawArrays(mode, first, count);
}

void Render::useVertexArray(GLuint array)
{
    if (array == boundArray)
        return;
    boundArray = array;
    glBindVertexArray(array);
}

} // namespace Engine::Render
