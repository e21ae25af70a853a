// FrameBuffer: an off-screen draw target.
//
// A GL frame buffer with an optional colour texture and an optional depth or
// depth-stencil render buffer. A plain value owned by its holder, which frees
// it; needs a current GL context (GLEW loaded).
#pragma once

#include <GL/glew.h>

namespace Engine::Render {

class FrameBuffer {
public:
    enum Flags { COLOR = 1, DEPTH = 2, DEPTH_STENCIL = 8 };

    // Makes the GL objects of the flags; true when the frame buffer is
    // complete. Rebinds the texture, the render buffer and the draw frame
    // buffer it found. A failure deletes whatever it made and leaves the
    // frame buffer empty.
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

private:
    // The steps of init, in order; each writes its own lines and returns
    // false on failure.
    bool makeDepthBuffer(int width, int height, int flags);
    bool makeColorTexture(int width, int height, int flags);
    // The frame buffer with its attachments, cleared; true when complete.
    bool makeFrameBuffer(int flags);
    void attach(int flags);
    // Deletes the GL objects that exist and zeroes every field, silently.
    void deleteNames();
};

} // namespace Engine::Render
