#include "engine/render/opengl.h"

#include "engine/debug/log.h"

#include <GL/glu.h>

namespace Engine::Render::OpenGL {

const char* errorText(GLenum error)
{
    const GLubyte* text = gluErrorString(error);
    return text ? reinterpret_cast<const char*>(text) : "?";
}

void dropErrors()
{
    // A handful of codes at most can be pending (one flag per kind of error).
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) { }
}

namespace {

const char* sourceName(GLenum source)
{
    switch (source) {
    case GL_DEBUG_SOURCE_API:
        return "api";
    case GL_DEBUG_SOURCE_WINDOW_SYSTEM:
        return "window";
    case GL_DEBUG_SOURCE_SHADER_COMPILER:
        return "shader";
    case GL_DEBUG_SOURCE_THIRD_PARTY:
        return "3rd party";
    case GL_DEBUG_SOURCE_APPLICATION:
        return "app";
    case GL_DEBUG_SOURCE_OTHER:
        return "other";
    default:
        return "";
    }
}

} // namespace

void GLAPIENTRY debugCallback(GLenum source, GLenum /*type*/, GLuint /*id*/, GLenum severity,
    GLsizei /*length*/, const GLchar* message, const void* /*user*/)
{
    if (severity == GL_DEBUG_SEVERITY_NOTIFICATION)
        return;
    const char* name = sourceName(source);
    const char* text = message ? message : "";
    if (severity == GL_DEBUG_SEVERITY_HIGH)
        Log::error(LOG_HERE, "OpenGL.debugCallback: %s: %s", name, text);
    else if (severity == GL_DEBUG_SEVERITY_MEDIUM)
        Log::warning(LOG_HERE, "OpenGL.debugCallback: %s: %s", name, text);
    else
        Log::info(LOG_HERE, "OpenGL.debugCallback: %s: %s", name, text);
}

bool setDebugOutput(bool on)
{
    // Synchronous output: the line is written inside the offending call, on
    // the calling thread, where a debugger shows who made it.
    if (glDebugMessageCallback) {
        if (on) {
            glDebugMessageCallback(debugCallback, nullptr);
            glEnable(GL_DEBUG_OUTPUT);
            glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        } else {
            glDisable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
            glDisable(GL_DEBUG_OUTPUT);
            glDebugMessageCallback(nullptr, nullptr);
        }
        return true;
    }
    if (glDebugMessageCallbackARB) {
        // The older extension has no switch of its own: a registered
        // callback gets the messages of a debug context.
        if (on) {
            glDebugMessageCallbackARB(debugCallback, nullptr);
            glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS_ARB);
        } else {
            glDisable(GL_DEBUG_OUTPUT_SYNCHRONOUS_ARB);
            glDebugMessageCallbackARB(nullptr, nullptr);
        }
        return true;
    }
    return false;
}

} // namespace Engine::Render::OpenGL
