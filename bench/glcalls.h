// GlCalls: counts the GL calls made between start() and stop(), by kind,
// for bench_render's late-game frame.
//
// The entry points that GLEW reaches through its function pointers
// (programs, uniforms, attributes, buffers, vertex arrays, texture units)
// are counted by swapping those pointers for counting wrappers while
// counting runs; the OpenGL 1.1 ones that GLEW leaves to the GL library
// (glDrawArrays, glBindTexture, glEnable, glDisable, glLineWidth, glClear)
// are defined again in bench/glcalls.cpp, which the linker binds the
// benchmark's own calls to, and pass on to the library's. Only
// bench_render links it; the game and the tests keep their GL calls as they
// are. Needs the renderer started (GLEW's pointers filled). Main thread
// only; counters do not nest.
#pragma once

struct GlCallCounts {
    long draws = 0; // glDrawArrays, glMultiDrawArrays
    long programs = 0; // glUseProgram
    long attributes = 0; // glEnable/DisableVertexAttribArray, glVertexAttribPointer
    long uniforms = 0; // glUniform*
    long bufferBinds = 0; // glBindBuffer, glBindBufferBase
    long textureBinds = 0; // glBindTexture
    long vertexArrays = 0; // glBindVertexArray
    long uploads = 0; // glBufferData, glBufferSubData, glMapBufferRange
    long toggles = 0; // glEnable, glDisable, glLineWidth, glActiveTexture, glUniformBlockBinding
    long clears = 0; // glClear
    long total() const
    {
        return draws + programs + attributes + uniforms + bufferBinds + textureBinds + vertexArrays + uploads
            + toggles + clears;
    }
};

class GlCalls {
public:
    static void start();
    static GlCallCounts stop();
};
