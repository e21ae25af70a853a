// FrameBuffer: an off-screen draw target.
//
// A GL frame buffer with an optional colour texture and an optional depth or
// depth-stencil render buffer. A plain value owned by its holder, which frees
// it; needs a current GL context (GLEW loaded).
#pragma once

#include <GL/glew.h>

namespace Engine {
namespace Render {

class FrameBuffer {
public:
    enum Flags { COLOR = 1, DEPTH = 2, DEPTH_STENCIL = 8 };

    // Makes the GL objects of the flags; true when the frame buffer is
    // complete. Rebinds the texture and the draw frame buffer it found.
    bool init(int width, int height, int flags);
    // Deletes the GL objects and zeroes every field.
    void clear();
    // clear() when a GL frame buffer exists.
    void free();

    int width = 0;
    int height = 0;
    GLuint fbo = 0;
    GLuint depthBuffer = 0;
    GLuint colorTexture = 0;
};

} // namespace Render
} // namespace Engine
