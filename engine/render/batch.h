// Batch: the renderer's stream of batched draws (engine/render/render.h).
//
// The renderer's sprite, image, line and polygon draws with its default
// programs do not go to GL one by one: each appends its vertices here, every
// vertex carrying the model matrix and the colour of its draw, and draws in
// a row that share the GL state (texture on unit 0, primitive, depth test,
// line width) become one run. The renderer issues the runs in order,
// through shader/batch.glsl, before anything that would see them missing:
// a change of target or camera, a draw of its own, a texture deleted,
// present, a read of the pixels (Render::flush).
//
// A run is one glMultiDrawArrays whose parts are the draws as they were
// asked for, each with its own first vertex and count: the driver takes
// every part as it takes a single draw (a quad of four vertices is cut into
// the same two triangles, a strip or fan stays one), and the vertices keep
// the arithmetic of a single draw (local positions and texture coordinates
// as it gives them, and the model matrix the program multiplies them
// with), so batched and single draws give the same pixels.
//
// A plain member of the renderer, which frees it with the context. init
// and everything that touches the GL buffer need the context current;
// adding and counting do not. Keeps its memory from frame to frame, so a
// frame like the last one allocates nothing. Main thread only.
#pragma once

#include "engine/math/mat4.h"
#include "engine/math/vec4.h"
#include "engine/render/vertex.h"

#include <GL/glew.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine::Render {

class Batch {
public:
    // One vertex of the stream: what shader/batch.glsl reads, 104 bytes.
    struct BatchVertex {
        float position[3]; // local, placed by the model matrix
        float uv[2];
        float textured; // 1: textured draw, 0: flat colour
        float colour[4];
        float model[16]; // column by column
    };
    // Draws in a row with the same state.
    struct Run {
        GLenum mode = GL_QUADS;
        GLuint texture = 0; // for textured runs
        bool textured = false;
        bool depthTest = false;
        float lineWidth = 1.0f;
        uint32_t firstDraw = 0; // the first of its draws in getFirsts and getCounts
        uint32_t draws = 0;
    };

    // Vertex attribute locations of shader/batch.glsl.
    enum Attribute { POSITION = 0, UV = 1, TEXTURED = 2, COLOUR = 3, MODEL = 4 };

    // The vertex array and the buffer; false when GL gives none.
    bool init();
    // Deletes them; what is pending is dropped.
    void free();
    bool ready() const { return array != 0 && buffer != 0; }

    // A textured quad: four vertices in the layout of engine/render/vertex.h
    // (position and texture coordinates used), the row-major model matrix,
    // the tint and the texture on unit 0.
    void addQuad(const Vertex* quad, const Mat4& model, const Vec4& colour, GLuint texture, bool depthTest);
    // Flat-coloured vertices (positions used) in the camera's coordinates,
    // drawn as one primitive of the mode.
    void addPrimitive(GLenum mode, const Vertex* vertices, size_t count, const Vec4& colour, bool depthTest,
        float lineWidth);

    bool empty() const { return runs.empty(); }
    const std::vector<Run>& getRuns() const { return runs; }
    // Each draw's first vertex in the GL buffer (after upload) and its
    // vertex count, run after run.
    const GLint* getFirsts() const { return firsts.data(); }
    const GLsizei* getCounts() const { return counts.data(); }
    size_t vertexCount() const { return vertices.size(); }

    // The vertex array over the buffer, for the runs' draws.
    GLuint getArray() const { return array; }
    // Puts the pending vertices into the GL buffer (left bound to
    // GL_ARRAY_BUFFER), behind what the draws of this frame still read, and
    // moves the draws' first vertices to where they lie there.
    void upload();
    // Forgets what is pending (after the runs were issued).
    void clear();

private:
    // A new draw of count vertices from the end of the stream, in the last
    // run when it has this state, else in a new one.
    void addDraw(GLenum mode, GLuint texture, bool textured, bool depthTest, float lineWidth, size_t count);
    // Appends the points' positions and texture coordinates, each with what
    // the draw's vertices share (colour, matrix, flag).
    void append(const Vertex* points, size_t count, BatchVertex shared);

    // Room for several frames of a busy board before the buffer is given
    // fresh storage.
    static constexpr size_t BUFFER_BYTES = 4 * 1024 * 1024;

    std::vector<BatchVertex> vertices;
    std::vector<Run> runs;
    std::vector<GLint> firsts;
    std::vector<GLsizei> counts;
    GLuint array = 0;
    GLuint buffer = 0;
    size_t capacity = 0; // bytes of the buffer's storage
    size_t used = 0; // bytes written since it was given storage
};

static_assert(sizeof(Batch::BatchVertex) == 104, "the batch vertex is 26 packed floats");

} // namespace Engine::Render
