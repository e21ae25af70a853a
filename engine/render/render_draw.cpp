// The renderer's draw calls: sprites, images, textures, frame buffers,
// lines, polygons and vertex buffers.
#include "engine/render/render.h"

#include "engine/graphics/sprite.h"
#include "engine/graphics/spriteinstance.h"
#include "engine/render/shader.h"

namespace Engine::Render {

namespace {

void uploadColour(int location, const Vec4& colour)
{
    const float rgba[4] = { colour.x, colour.y, colour.z, colour.w };
    glUniform4fv(location, 1, rgba);
}

} // namespace

void Render::setModelAndColor(const Mat4& model, const Vec4& colour)
{
    Shader* shader = top().shader;
    if (!shader)
        return;
    glUniformMatrix4fv(shader->getUniformLocation("u_model"), 1, GL_TRUE, model.m);
    uploadColour(shader->getUniformLocation("u_color"), colour);
}

void Render::drawQuad(const Engine::Math::Orientation& at, GLuint texture, float x, float y, float w, float h,
    float textureWidth, float textureHeight)
{
    bindTexture(0, texture);
    const float width = textureWidth > 0.0f ? textureWidth : 1.0f;
    const float height = textureHeight > 0.0f ? textureHeight : 1.0f;
    const float u0 = x / width;
    const float v0 = y / height;
    const float u1 = (x + w) / width;
    const float v1 = (y + h) / height;
    Vertex quad[4] = {};
    quad[0].position = Vec4(0.0f, 0.0f, 0.0f);
    quad[0].uv = Vec4(u0, v0, 0.0f);
    quad[1].position = Vec4(w, 0.0f, 0.0f);
    quad[1].uv = Vec4(u1, v0, 0.0f);
    quad[2].position = Vec4(w, -h, 0.0f);
    quad[2].uv = Vec4(u1, v1, 0.0f);
    quad[3].position = Vec4(0.0f, -h, 0.0f);
    quad[3].uv = Vec4(u0, v1, 0.0f);
    const GLint first = streamScratch(quad, 4);
    setModelAndColor(at.getMatrix(), top().colour);
    drawScratch(GL_QUADS, first, 4);
}

void Render::drawTextureRegion(
    const Engine::Math::Orientation& at, Texture* texture, float x, float y, float w, float h)
{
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
    const VertexBuffer& vertices = sprite->vertexBuffer;
    // Only quads the GL buffer really holds.
    if (vertices.getId() == 0 || !vertices.getPending().empty() || frame->vertexIndex < 0
        || static_cast<unsigned>(frame->vertexIndex) + 4 > vertices.getCount())
        return;
    useShader(instance.shader.shader ? instance.shader : defaultImageShader);
    bindTexture(0, frame->image->getTexture());
    useVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, vertices.getId());
    enableQuadAttributes();
    setModelAndColor(at.getMatrix(), top().colour);
    glDrawArrays(GL_QUADS, frame->vertexIndex, 4);
    disableQuadAttributes();
}

void Render::drawLine(const Vec4& from, const Vec4& to, const Vec4& colour)
{
    pushState();
    Vertex line[2] = {};
    line[0].position = Vec4(from.x, from.y, from.z);
    line[1].position = Vec4(to.x, to.y, to.z);
    line[1].uv = Vec4(1.0f, 1.0f, 0.0f);
    const GLint first = streamScratch(line, 2);
    useShader(defaultPrimitiveShader);
    if (Shader* shader = top().shader)
        uploadColour(shader->getUniformLocation("u_color"), colour);
    glLineWidth(4.0f);
    glDisable(GL_TEXTURE_2D);
    drawScratch(GL_LINES, first, 2);
    glEnable(GL_TEXTURE_2D);
    glLineWidth(1.0f);
    popState();
}

void Render::drawPolygon(const std::vector<Vec4>& points, const Vec4& outline, const Vec4& fill)
{
    if (points.empty())
        return;
    pushState();
    const size_t n = points.size();
    const float count = static_cast<float>(n);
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
    polygonVertices[n + 1].position = polygonVertices[1].position;
    const GLint first = streamScratch(polygonVertices.data(), polygonVertices.size());
    useShader(defaultPrimitiveShader);
    glDisable(GL_TEXTURE_2D);
    Shader* shader = top().shader;
    const int colourAt = shader ? shader->getUniformLocation("u_color") : -1;
    uploadColour(colourAt, outline);
    drawScratch(GL_LINE_STRIP, first + 1, static_cast<GLsizei>(n + 1));
    uploadColour(colourAt, fill);
    drawScratch(GL_TRIANGLE_FAN, first, static_cast<GLsizei>(n + 2));
    glEnable(GL_TEXTURE_2D);
    popState();
}

void Render::drawVertexBuffer(const Engine::Math::Orientation& at, VertexBuffer& buffer)
{
    drawVertexBuffer(at, buffer, 0, static_cast<int>(buffer.getCount()));
}

void Render::drawVertexBuffer(const Engine::Math::Orientation& at, VertexBuffer& buffer, int first, int end)
{
    // Pending vertices are not in the GL buffer yet; drawing them would read
    // past what it holds.
    if (buffer.getId() == 0 || !buffer.getPending().empty())
        return;
    const int count = static_cast<int>(buffer.getCount());
    if (first < 0)
        first = 0;
    if (end > count)
        end = count;
    if (end <= first)
        return;
    useVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.getId());
    VertexBuffer::enableAttributes();
    setModelAndColor(at.getMatrix(), top().colour);
    glDrawArrays(GL_QUADS, first, end - first);
    VertexBuffer::disableAttributes();
}

} // namespace Engine::Render
