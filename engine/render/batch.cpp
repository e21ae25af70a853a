/*
 * Collects batched draws on the CPU and streams them into one GL vertex buffer. addQuad and
 * addPrimitive each call addDraw, which records the draw's first vertex and count and extends the
 * last run or opens a new one, and then append, which copies the vertices with the draw's colour,
 * matrix and flag. upload copies the list behind what earlier uploads wrote and moves the firsts
 * to match. After the caller issues the runs, clear empties the lists but keeps their memory.
 */
#include "engine/render/batch.h"

#include <algorithm>
#include <cstring>

namespace Engine::Render {

namespace {

// Room for a busy frame from the start, so that the first frames do not
// grow the lists draw by draw.
constexpr size_t RESERVED_VERTICES = 16384;
constexpr size_t RESERVED_RUNS = 2048;
constexpr size_t RESERVED_DRAWS = 4096;

// Enables one attribute of the bound vertex array and points it at a float field of BatchVertex.
// The vertex array records whichever buffer is bound to GL_ARRAY_BUFFER at this call, and GL takes
// the byte offset passed as a pointer.
void pointAt(GLuint location, GLint size, size_t offset)
{
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(Batch::BatchVertex),
        reinterpret_cast<const void*>(offset));
}

// The colour, the matrix column by column and the flag that every vertex
// of one draw shares.
Batch::BatchVertex common(const Mat4& model, const Vec4& colour, float textured)
{
    Batch::BatchVertex v {};
    v.textured = textured;
    v.colour[0] = colour.x;
    v.colour[1] = colour.y;
    v.colour[2] = colour.z;
    v.colour[3] = colour.w;
    // Row r, column c moves from m[4 * r + c] to model[4 * c + r], which is the order the shader
    // reads. For example, the translation in m[3] (row 0, column 3) lands in model[12], the first
    // float of the fourth column.
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row)
            v.model[4 * column + row] = model.m[4 * row + column];
    }
    return v;
}

} // namespace

bool Batch::init()
{
    vertices.reserve(RESERVED_VERTICES);
    runs.reserve(RESERVED_RUNS);
    firsts.reserve(RESERVED_DRAWS);
    counts.reserve(RESERVED_DRAWS);
    if (!glGenVertexArrays)
        return false;
    glGenVertexArrays(1, &array);
    glGenBuffers(1, &buffer);
    if (array == 0 || buffer == 0) {
        free();
        return false;
    }
    // The vertex array binding found here is bound again at the end, so init leaves the caller's
    // binding as it was.
    GLint previous = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previous);
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    pointAt(POSITION, 3, offsetof(BatchVertex, position));
    pointAt(UV, 2, offsetof(BatchVertex, uv));
    pointAt(TEXTURED, 1, offsetof(BatchVertex, textured));
    pointAt(COLOUR, 4, offsetof(BatchVertex, colour));
    // The matrix takes four locations, MODEL to MODEL + 3, one column each, 16 bytes apart.
    for (GLuint column = 0; column < 4; ++column)
        pointAt(MODEL + column, 4, offsetof(BatchVertex, model) + column * 4 * sizeof(float));
    glBindVertexArray(static_cast<GLuint>(previous));
    // With capacity 0, the first upload of any vertices does not fit and so allocates storage.
    capacity = 0;
    used = 0;
    return true;
}

void Batch::free()
{
    if (array != 0)
        glDeleteVertexArrays(1, &array);
    if (buffer != 0)
        glDeleteBuffers(1, &buffer);
    array = 0;
    buffer = 0;
    capacity = 0;
    used = 0;
    clear();
}

void Batch::addDraw(GLenum mode, GLuint texture, bool textured, bool depthTest, float lineWidth, size_t count)
{
    // An index into the pending list, taken before append adds this draw's vertices; upload adds
    // the place of that list in the GL buffer.
    firsts.push_back(static_cast<GLint>(vertices.size()));
    counts.push_back(static_cast<GLsizei>(count));
    if (!runs.empty()) {
        Run& last = runs.back();
        // The texture counts only for textured runs, and the line width is compared exactly. For
        // example, two quads with one texture and one depth test give one run with draws 2 and
        // firsts 0 and 4.
        if (last.mode == mode && last.textured == textured && (!textured || last.texture == texture)
            && last.depthTest == depthTest && last.lineWidth == lineWidth) {
            ++last.draws;
            return;
        }
    }
    Run run;
    run.mode = mode;
    run.texture = texture;
    run.textured = textured;
    run.depthTest = depthTest;
    run.lineWidth = lineWidth;
    run.firstDraw = static_cast<uint32_t>(firsts.size() - 1);
    run.draws = 1;
    runs.push_back(run);
}

void Batch::addQuad(const Vertex* quad, const Mat4& model, const Vec4& colour, GLuint texture, bool depthTest)
{
    addDraw(GL_QUADS, texture, true, depthTest, 1.0f, 4);
    append(quad, 4, common(model, colour, 1.0f));
}

void Batch::addPrimitive(
    GLenum mode, const Vertex* points, size_t count, const Vec4& colour, bool depthTest, float lineWidth)
{
    addDraw(mode, 0, false, depthTest, lineWidth, count);
    append(points, count, common(Mat4::identity(), colour, 0.0f));
}

void Batch::append(const Vertex* points, size_t count, BatchVertex shared)
{
    // shared is a copy, so only position and uv change from vertex to vertex; the colour, flag and
    // matrix stay those of the draw.
    for (size_t i = 0; i < count; ++i) {
        shared.position[0] = points[i].position.x;
        shared.position[1] = points[i].position.y;
        shared.position[2] = points[i].position.z;
        shared.uv[0] = points[i].uv.x;
        shared.uv[1] = points[i].uv.y;
        vertices.push_back(shared);
    }
}

void Batch::upload()
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const size_t bytes = vertices.size() * sizeof(BatchVertex);
    // With nothing pending, the buffer is left bound and the firsts are left unchanged.
    if (bytes == 0)
        return;
    // New vertices go behind those of the earlier runs, into room no queued
    // draw reads, so writing them never waits for the driver; a full buffer
    // gets fresh storage and the old one stays with the draws that read it.
    if (used + bytes > capacity) {
        // For example, with 4 MiB of storage and 4,000,000 bytes used, another 200,000 bytes do
        // not fit, so fresh 4 MiB storage is given and writing starts at 0. A single upload larger
        // than 4 MiB gets storage of exactly its own size.
        capacity = std::max(BUFFER_BYTES, bytes);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        used = 0;
    }
    void* room
        = glMapBufferRange(GL_ARRAY_BUFFER, static_cast<GLintptr>(used), static_cast<GLsizeiptr>(bytes),
            GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (room) {
        std::memcpy(room, vertices.data(), bytes);
        glUnmapBuffer(GL_ARRAY_BUFFER);
    } else {
        glBufferSubData(
            GL_ARRAY_BUFFER, static_cast<GLintptr>(used), static_cast<GLsizeiptr>(bytes), vertices.data());
    }
    // Only whole vertices are written, so the first index is exact.
    const GLint base = static_cast<GLint>(used / sizeof(BatchVertex));
    used += bytes;
    // Every first moves by base, so upload runs once per set of pending draws before clear. For
    // example, used 2080 gives base 20 (2080 / 104), and a draw that was at 0 moves to 20.
    for (GLint& first : firsts)
        first += base;
}

void Batch::clear()
{
    // The lists keep their capacity, and the GL buffer keeps its used count, so the next frame
    // allocates nothing and its upload lands behind this one's.
    vertices.clear();
    runs.clear();
    firsts.clear();
    counts.clear();
}

} // namespace Engine::Render
