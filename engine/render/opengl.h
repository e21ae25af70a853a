// OpenGL: the small helpers around GL's own error queue and debug output
// that every GL wrapper of the render directory shares.
//
// Free functions without state. errorText only names a code; the others
// need a current GL context (GLEW loaded). Main thread only, like all GL.
#pragma once

#include <GL/glew.h>

namespace Engine::Render::OpenGL {

// The text of a GL error code as GLU gives it; "?" for a code GLU does not
// know (gluErrorString returns null for those).
const char* errorText(GLenum error);

// Drops the errors that earlier code left pending, so that the next
// glGetError speaks of the caller's own calls. Bounded: without a context
// glGetError may never report GL_NO_ERROR.
void dropErrors();

// A debug-output callback: writes every message but notifications to the
// log, as an error (high severity), a warning (medium) or an information
// line, with the name of the message's source.
void GLAPIENTRY debugCallback(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
    const GLchar* message, const void* user);

// Registers debugCallback and turns synchronous debug output on (or turns it
// off and unregisters it) in the current context; false when the context
// offers no debug output (neither GL_KHR_debug / OpenGL 4.3 nor
// GL_ARB_debug_output). The renderer itself never calls it.
bool setDebugOutput(bool on);

} // namespace Engine::Render::OpenGL
