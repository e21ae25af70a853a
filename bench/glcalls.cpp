/*
 * Counts GL calls by kind between GlCalls::start and GlCalls::stop. Calls made through GLEW's
 * function pointers are counted by Hook: install saves the current pointer in real and puts the
 * counting wrapper in its slot, and remove puts the saved pointer back. HookSet does this for each
 * listed pointer, in the order listed. The OpenGL 1.1 functions defined at the end count first and
 * then pass on to the GL library's function of the same name. Both paths share counts and the
 * counting flag; start resets the counts and sets the flag before installing, and stop removes the
 * hooks before clearing it.
 */
#include "glcalls.h"

#include <GL/glew.h>
#include <dlfcn.h>

namespace {

GlCallCounts counts;
bool counting = false;

// Adds one to the field picked by the member pointer, but only while counting. The 1.1 functions
// below stay linked in for the whole run, so outside start/stop they pass through uncounted.
void count(long GlCallCounts::*kind)
{
    if (counting)
        ++(counts.*kind);
}

// A GLEW function pointer and the counting wrapper that stands in for it
// while counting runs.
template <typename Pointer, Pointer* slot, long GlCallCounts::*kind> struct Hook;

template <typename R, typename... A, R (**slot)(A...), long GlCallCounts::*kind>
struct Hook<R (*)(A...), slot, kind> {
    // The slot's value taken at install; call forwards to it and remove restores it.
    static inline R (*real)(A...) = nullptr;
    static R GLAPIENTRY call(A... arguments)
    {
        count(kind);
        return real(arguments...);
    }
    static void install()
    {
        // The slot is read before it is overwritten. A second install without a remove in between
        // would store call's own address here.
        real = *slot;
        *slot = &call;
    }
    static void remove() { *slot = real; }
};

// Each slot gives a distinct Hook type, so pointers that count into the same field still keep
// separate real pointers.
#define HOOK(glew, kind) Hook<decltype(glew), &glew, &GlCallCounts::kind>

template <typename... Each> struct HookSet {
    // The fold expression installs the hooks left to right, one per type.
    static void install() { (Each::install(), ...); }
    static void remove() { (Each::remove(), ...); }
};

using Counted = HookSet<HOOK(__glewMultiDrawArrays, draws), HOOK(__glewUseProgram, programs),
    HOOK(__glewEnableVertexAttribArray, attributes), HOOK(__glewDisableVertexAttribArray, attributes),
    HOOK(__glewVertexAttribPointer, attributes), HOOK(__glewUniform1i, uniforms),
    HOOK(__glewUniform1f, uniforms), HOOK(__glewUniform4f, uniforms), HOOK(__glewUniform4fv, uniforms),
    HOOK(__glewUniformMatrix4fv, uniforms), HOOK(__glewBindBuffer, bufferBinds),
    HOOK(__glewBindBufferBase, bufferBinds), HOOK(__glewBindVertexArray, vertexArrays),
    HOOK(__glewBufferData, uploads), HOOK(__glewBufferSubData, uploads), HOOK(__glewMapBufferRange, uploads),
    HOOK(__glewActiveTexture, toggles), HOOK(__glewUniformBlockBinding, toggles)>;

// The GL library's own entry point of that name.
template <typename Function> Function library(const char* name)
{
    // RTLD_NEXT skips this object's own definitions, so the name resolves to the GL library's
    // function rather than to the counting one that asks for it.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

void GlCalls::start()
{
    // Reset before the hooks go in, so each measurement starts from zero.
    counts = GlCallCounts();
    counting = true;
    Counted::install();
}

GlCallCounts GlCalls::stop()
{
    Counted::remove();
    counting = false;
    // Returned by value, so counting done after a later start leaves this result alone.
    return counts;
}

// The OpenGL 1.1 entry points the engine calls straight from the GL
// library: the benchmark's calls bind to these, which count and pass on.
extern "C" {

void GLAPIENTRY glDrawArrays(GLenum mode, GLint first, GLsizei n)
{
    // A static local is initialised only once, so dlsym runs on the first call only.
    static const auto real = library<void(GLAPIENTRY*)(GLenum, GLint, GLsizei)>("glDrawArrays");
    count(&GlCallCounts::draws);
    real(mode, first, n);
}

void GLAPIENTRY glBindTexture(GLenum target, GLuint texture)
{
    static const auto real = library<void(GLAPIENTRY*)(GLenum, GLuint)>("glBindTexture");
    count(&GlCallCounts::textureBinds);
    real(target, texture);
}

void GLAPIENTRY glEnable(GLenum capability)
{
    static const auto real = library<void(GLAPIENTRY*)(GLenum)>("glEnable");
    count(&GlCallCounts::toggles);
    real(capability);
}

void GLAPIENTRY glDisable(GLenum capability)
{
    static const auto real = library<void(GLAPIENTRY*)(GLenum)>("glDisable");
    count(&GlCallCounts::toggles);
    real(capability);
}

void GLAPIENTRY glLineWidth(GLfloat width)
{
    static const auto real = library<void(GLAPIENTRY*)(GLfloat)>("glLineWidth");
    count(&GlCallCounts::toggles);
    real(width);
}

void GLAPIENTRY glClear(GLbitfield mask)
{
    static const auto real = library<void(GLAPIENTRY*)(GLbitfield)>("glClear");
    count(&GlCallCounts::clears);
    real(mask);
}

} // extern "C"
