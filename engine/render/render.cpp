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
    binding.apply();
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

void Render::forgetShader(const Shader* shader)
{
    for (RenderState& state : states) {
        if (state.shader == shader)
            state.shader = nullptr;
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
    glViewport(place.x, place.y, place.width, place.height);
    // The composed layers are flat pictures: no depth test between them.
    glDisable(GL_DEPTH_TEST);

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
