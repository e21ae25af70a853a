// The renderer's draw calls: sprites, images, textures, frame buffers,
// lines, polygons and vertex buffers. Those with the default programs go
// into the batch (engine/render/render_batch.cpp issues it); the others,
// and all of them without the batch program, issue what waits there first
// and then go to GL on their own.
#include "engine/render/render.h"

#include "engine/graphics/sprite.h"
#include "engine/graphics/spriteinstance.h"
#include "engine/render/shader.h"

namespace Engine::Render {

namespace {

// The width of drawLine's lines.
constexpr float LINE_WIDTH = 4.0f;
// How far beyond the view a batched draw may lie and still be drawn: far
// more than rounding moves a vertex.
constexpr float ROUNDING_PIXELS = 1.0f;

// With location -1, as drawPolygon passes when there is no program, GL ignores the upload.
void uploadColour(int location, const Vec4& colour)
{
    const float rgba[4] = { colour.x, colour.y, colour.z, colour.w };
    glUniform4fv(location, 1, rgba);
}

} // namespace

// Nothing is set when the top state has no program.
void Render::setModelAndColor(const Mat4& model, const Vec4& colour)
{
    Shader* shader = top().shader;
    if (!shader)
        return;
    // GL_TRUE makes GL read model.m row by row.
    glUniformMatrix4fv(shader->getUniformLocation("u_model"), 1, GL_TRUE, model.m);
    uploadColour(shader->getUniformLocation("u_color"), colour);
}

// Texture coordinates are the region divided by the texture's size, and a size of 0 or less counts
// as 1. For example, x 32 and w 32 in a texture 128 wide give u0 0.25 and u1 0.5.
void Render::drawQuad(const Engine::Math::Orientation& at, GLuint texture, float x, float y, float w, float h,
    float textureWidth, float textureHeight)
{
    const float width = textureWidth > 0.0f ? textureWidth : 1.0f;
    const float height = textureHeight > 0.0f ? textureHeight : 1.0f;
    const float u0 = x / width;
    const float v0 = y / height;
    const float u1 = (x + w) / width;
    const float v1 = (y + h) / height;
    Vertex quad[4] = {};
    // The corners run top-left, top-right, bottom-right, bottom-left from the origin, so the quad
    // lies right of x 0 and below y 0.
    quad[0].position = Vec4(0.0f, 0.0f, 0.0f);
    quad[0].uv = Vec4(u0, v0, 0.0f);
    quad[1].position = Vec4(w, 0.0f, 0.0f);
    quad[1].uv = Vec4(u1, v0, 0.0f);
    quad[2].position = Vec4(w, -h, 0.0f);
    quad[2].uv = Vec4(u1, v1, 0.0f);
    quad[3].position = Vec4(0.0f, -h, 0.0f);
    quad[3].uv = Vec4(u0, v1, 0.0f);
    // The quad is batched only when the current program is the default image program. A quad
    // beyond the view, with a margin of one pixel, is dropped, and either way nothing more is
    // done.
    if (batchesImages() && top().shader == defaultImageShader.shader.get()) {
        const Mat4 model = at.getMatrix();
        if (!beyondView(model, quad, 4, ROUNDING_PIXELS))
            batch.addQuad(quad, model, top().colour, texture, depthTest);
        return;
    }
    // What waits in the batch is issued first, so this draw lands on top of earlier ones.
    flushBatch();
    makeProgramCurrent(top().shader);
    bindTexture(0, texture);
    // Drawing starts at the index that streamScratch returns for the copied vertices.
    const GLint first = streamScratch(quad, 4);
    setModelAndColor(at.getMatrix(), top().colour);
    drawScratch(GL_QUADS, first, 4);
}

void Render::drawTextureRegion(
    const Engine::Math::Orientation& at, Texture* texture, float x, float y, float w, float h)
{
    // A null texture draws nothing.
    if (!texture)
        return;
    drawQuad(at, texture->getId(), x, y, w, h, static_cast<float>(texture->getWidth()),
        static_cast<float>(texture->getHeight()));
}

void Render::drawTextureRegion(
    const Engine::Math::Orientation& at, const TexturePtr& texture, float x, float y, float w, float h)
{
    drawTextureRegion(at, texture.get(), x, y, w, h);
}

void Render::drawTexture(const Engine::Math::Orientation& at, Texture* texture)
{
    if (!texture)
        return;
    // The region is the whole texture, so its coordinates run from 0 to 1.
    drawTextureRegion(at, texture, 0.0f, 0.0f, static_cast<float>(texture->getWidth()),
        static_cast<float>(texture->getHeight()));
}

void Render::drawTexture(const Engine::Math::Orientation& at, const TexturePtr& texture)
{
    drawTexture(at, texture.get());
}

void Render::drawImage(const Engine::Math::Orientation& at, const Engine::Graphics::ImagePtr& image)
{
    if (!image)
        return;
    drawTextureRegion(at, image->getTexture(), static_cast<float>(image->getX()),
        static_cast<float>(image->getY()), static_cast<float>(image->getWidth()),
        static_cast<float>(image->getHeight()));
}

void Render::drawFrameBuffer(const Engine::Math::Orientation& at, const FrameBuffer& buffer)
{
    // A buffer with no colour texture draws nothing. Its own size serves as the texture size, so
    // the whole buffer is shown.
    if (buffer.colorTexture == 0)
        return;
    const float width = static_cast<float>(buffer.width);
    const float height = static_cast<float>(buffer.height);
    drawQuad(at, buffer.colorTexture, 0.0f, 0.0f, width, height, width, height);
}

void Render::drawSprite(const Engine::Math::Orientation& at, Engine::Graphics::SpriteInstance& instance)
{
    const Engine::Graphics::Sprite* sprite = instance.sprite;
    const Engine::Graphics::SpriteFrame* frame = instance.frame;
    if (!sprite || !frame || !frame->image)
        return;
    // The frame's quad is the four vertices from vertexIndex. With a count of 8, index 4 draws and
    // index 5 is refused.
    const VertexBuffer& vertices = sprite->vertexBuffer;
    // Only quads the GL buffer really holds.
    if (vertices.getId() == 0 || !vertices.getPending().empty() || frame->vertexIndex < 0
        || static_cast<unsigned>(frame->vertexIndex) + 4 > vertices.getCount())
        return;
    // With the default program and no values of its own the binding's use
    // uploads nothing: the frame's quad joins the batch, from the copy the
    // sprite keeps of its vertex buffer.
    const Engine::Render::ShaderBinding& own = instance.shader;
    const bool plain
        = !own.shader || (own.shader.get() == defaultImageShader.shader.get() && own.uniforms.empty());
    const size_t index = static_cast<size_t>(frame->vertexIndex);
    // The batch reads the sprite's own copy of the vertices, so that copy's size is checked apart
    // from the GL buffer's count.
    if (plain && batchesImages() && index + 4 <= sprite->vertices.size()) {
        // The state's program becomes the default image program, the one the batch stands in for,
        // without a GL call.
        top().shader = defaultImageShader.shader.get();
        const TexturePtr& texture = frame->image->getTexture();
        const Mat4 model = at.getMatrix();
        if (!beyondView(model, &sprite->vertices[index], 4, ROUNDING_PIXELS))
            batch.addQuad(
                &sprite->vertices[index], model, top().colour, texture ? texture->getId() : 0, depthTest);
        return;
    }
    flushBatch();
    // Unbatched, the sprite's own binding is used when it has a program, and the default image
    // binding otherwise.
    useShader(instance.shader.shader ? instance.shader : defaultImageShader);
    bindTexture(0, frame->image->getTexture());
    // With no vertex array bound, the attributes point into the sprite's buffer. They are switched
    // off again after the draw.
    useVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, vertices.getId());
    enableQuadAttributes();
    setModelAndColor(at.getMatrix(), top().colour);
    glDrawArrays(GL_QUADS, frame->vertexIndex, 4);
    disableQuadAttributes();
}

void Render::drawLine(const Vec4& from, const Vec4& to, const Vec4& colour)
{
    Vertex line[2] = {};
    line[0].position = Vec4(from.x, from.y, from.z);
    line[1].position = Vec4(to.x, to.y, to.z);
    line[1].uv = Vec4(1.0f, 1.0f, 0.0f);
    // The view margin is half the line's width plus one pixel, which is 4 / 2 + 1 = 3 pixels.
    if (batchesPrimitives()) {
        if (!beyondView(Mat4::identity(), line, 2, LINE_WIDTH / 2 + ROUNDING_PIXELS))
            batch.addPrimitive(GL_LINES, line, 2, colour, depthTest, LINE_WIDTH);
        // After a batched line, GL's state matches what the unbatched path leaves.
        leaveAsAPrimitiveDoes();
        return;
    }
    flushBatch();
    // The pushed state is popped at the end, so the primitive program and the colour last only for
    // this line.
    pushState();
    const GLint first = streamScratch(line, 2);
    useShader(defaultPrimitiveShader);
    if (Shader* shader = top().shader)
        uploadColour(shader->getUniformLocation("u_color"), colour);
    glLineWidth(LINE_WIDTH);
    glDisable(GL_TEXTURE_2D);
    drawScratch(GL_LINES, first, 2);
    glEnable(GL_TEXTURE_2D);
    // The flag follows GL's state, so later checks of textures2D see texturing as on.
    textures2D = true;
    glLineWidth(1.0f);
    popState();
}

void Render::drawPolygon(const std::vector<Vec4>& points, const Vec4& outline, const Vec4& fill)
{
    // An empty polygon draws nothing and avoids dividing by a count of 0.
    if (points.empty())
        return;
    const size_t n = points.size();
    const float count = static_cast<float>(n);
    // The centre is the mean of the points. For example, (0,0), (2,0), (2,2) and (0,2) give (1,1).
    Vec4 centre;
    for (const Vec4& point : points) {
        centre.x += point.x / count;
        centre.y += point.y / count;
        centre.z += point.z / count;
    }
    // Centre, the points, the first point again: the outline is the strip
    // from vertex 1, the fill the fan from vertex 0.
    polygonVertices.assign(n + 2, Vertex {});
    polygonVertices[0].position = centre;
    for (size_t i = 0; i < n; ++i)
        polygonVertices[i + 1].position = Vec4(points[i].x, points[i].y, points[i].z);
    // Repeating the first point closes both the outline and the fan.
    polygonVertices[n + 1].position = polygonVertices[1].position;
    if (batchesPrimitives()) {
        // Only the n points are tested, since the centre lies inside them. The margin is half of
        // the one-pixel outline plus one pixel.
        if (!beyondView(Mat4::identity(), polygonVertices.data() + 1, n, 0.5f + ROUNDING_PIXELS)) {
            batch.addPrimitive(GL_LINE_STRIP, polygonVertices.data() + 1, n + 1, outline, depthTest, 1.0f);
            // The fill goes after the outline on both paths, so it is drawn over it.
            batch.addPrimitive(GL_TRIANGLE_FAN, polygonVertices.data(), n + 2, fill, depthTest, 1.0f);
        }
        leaveAsAPrimitiveDoes();
        return;
    }
    flushBatch();
    pushState();
    const GLint first = streamScratch(polygonVertices.data(), polygonVertices.size());
    useShader(defaultPrimitiveShader);
    glDisable(GL_TEXTURE_2D);
    Shader* shader = top().shader;
    // Without a program the location is -1, and both colour uploads do nothing.
    const int colourAt = shader ? shader->getUniformLocation("u_color") : -1;
    uploadColour(colourAt, outline);
    drawScratch(GL_LINE_STRIP, first + 1, static_cast<GLsizei>(n + 1));
    uploadColour(colourAt, fill);
    drawScratch(GL_TRIANGLE_FAN, first, static_cast<GLsizei>(n + 2));
    glEnable(GL_TEXTURE_2D);
    textures2D = true;
    popState();
}

void Render::leaveAsAPrimitiveDoes()
{
    // The state's pop after a single one turns the depth test on.
    if (!depthTest)
        applyDepthTest(true);
    // Texturing is switched back on, as the unbatched path does after a primitive.
    if (!textures2D) {
        glEnable(GL_TEXTURE_2D);
        textures2D = true;
    }
}

void Render::drawVertexBuffer(const Engine::Math::Orientation& at, VertexBuffer& buffer)
{
    // The whole buffer, from vertex 0 to its count.
    drawVertexBuffer(at, buffer, 0, static_cast<int>(buffer.getCount()));
}

void Render::drawVertexBuffer(const Engine::Math::Orientation& at, VertexBuffer& buffer, int first, int end)
{
    // Pending vertices are not in the GL buffer yet; drawing them would read
    // past what it holds.
    if (buffer.getId() == 0 || !buffer.getPending().empty())
        return;
    const int count = static_cast<int>(buffer.getCount());
    // The range is clamped to the buffer. For example, with a count of 12, first -4 and end 20
    // draw vertices 0 to 11, and an empty or reversed range draws nothing.
    if (first < 0)
        first = 0;
    if (end > count)
        end = count;
    if (end <= first)
        return;
    flushBatch();
    // Vertex buffers are never batched. They are drawn with the top state's program as it stands.
    makeProgramCurrent(top().shader);
    useVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.getId());
    VertexBuffer::enableAttributes();
    setModelAndColor(at.getMatrix(), top().colour);
    glDrawArrays(GL_QUADS, first, end - first);
    VertexBuffer::disableAttributes();
}

} // namespace Engine::Render
