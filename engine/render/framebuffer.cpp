/*
 * Builds an offscreen render target in three steps: an optional depth or depth-stencil render
 * buffer, an optional RGBA colour texture, then the framebuffer object with both attached. Each
 * step saves the GL binding it changes and binds it back afterwards. If a step fails, init deletes
 * every name made so far through deleteNames. clear and free use the same teardown, which first
 * drops the colour texture from the renderer's texture cache.
 */
#include "engine/render/framebuffer.h"

#include "engine/debug/log.h"
#include "engine/render/opengl.h"
#include "engine/render/render.h"

namespace Engine::Render {

namespace {

// A pending GL error after one step is reported with the step's number and
// the making goes on.
void checkStep(int step)
{
    // glGetError also resets the flag it returns, so calling this drops any stale error, and the
    // later checks see only errors from their own steps.
    GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return;
    Log::error(LOG_HERE, "FrameBuffer.init: %d", step);
    Log::error(LOG_HERE, "FrameBuffer.init: Blad: %s", OpenGL::errorText(error));
}

} // namespace

bool FrameBuffer::init(int width, int height, int flags)
{
    // A second init deletes the old names first, so they are not lost when the members are
    // overwritten.
    if (fbo != 0)
        clear();
    Log::debug(LOG_HERE, "FrameBuffer.init: Tworzenie FrameBuffera, %dx%dpx", width, height);
    // The order matters: attach uses the names the first two steps left in depthBuffer and
    // colorTexture, and the || stops at the first failure.
    if (!makeDepthBuffer(width, height, flags) || !makeColorTexture(width, height, flags)
        || !makeFrameBuffer(flags)) {
        // Nothing half-made stays behind: the next init or free has no name
        // to lose.
        deleteNames();
        return false;
    }
    this->width = width;
    this->height = height;
    return true;
}

bool FrameBuffer::makeDepthBuffer(int width, int height, int flags)
{
    // DEPTH_STENCIL wins over DEPTH both here and in attach, so the storage format matches the
    // attachment point. With neither flag set, depthBuffer stays 0.
    const bool wantDepthStencil = (flags & DEPTH_STENCIL) != 0;
    if (!wantDepthStencil && (flags & DEPTH) == 0) {
        Log::debug(LOG_HERE, "FrameBuffer.init: DepthBuffer nie zostanie utworzony");
        return true;
    }
    GLint previous = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previous);
    checkStep(36);
    Log::debug(LOG_HERE, "Aktualnie zbindowany render buffer: %d", previous);
    glGenRenderbuffers(1, &depthBuffer);
    if (depthBuffer == 0) {
        Log::error(LOG_HERE, "FrameBuffer.init: Nie udalo sie utworzyc RenderBuffer");
        Log::error(LOG_HERE, "FrameBuffer.init: Blad: %s", OpenGL::errorText(glGetError()));
        return false;
    }
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    GLenum format = GL_DEPTH_COMPONENT;
    if (wantDepthStencil) {
        Log::debug(LOG_HERE, "FrameBuffer.init: GL_DEPTH24_STENCIL8");
        format = GL_DEPTH24_STENCIL8;
    } else {
        Log::debug(LOG_HERE, "FrameBuffer.init: GL_DEPTH_COMPONENT");
    }
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    // Read before the binding is restored, so the error belongs to the binding and storage calls
    // above.
    const GLenum error = glGetError();
    // The binding found is restored either way: on failure the new render
    // buffer is deleted, which would leave none bound.
    if (previous != 0)
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previous));
    if (error != GL_NO_ERROR) {
        Log::error(LOG_HERE, "FrameBuffer.init: Nie udalo sie zajac pamieci na RenderBuffer");
        Log::error(LOG_HERE, "FrameBuffer.init: Blad: %s", OpenGL::errorText(error));
        return false;
    }
    Log::debug(LOG_HERE, "FrameBuffer.init: RenderBuffer zrobiony");
    return true;
}

bool FrameBuffer::makeColorTexture(int width, int height, int flags)
{
    if ((flags & COLOR) == 0) {
        Log::debug(LOG_HERE, "FrameBuffer.init: ColorBuffer nie zostanie utworzony");
        return true;
    }
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    checkStep(90);
    glGenTextures(1, &colorTexture);
    if (colorTexture == 0) {
        Log::error(LOG_HERE, "FrameBuffer.init: Nie udalo sie utworzyc tekstury");
        Log::error(LOG_HERE, "FrameBuffer.init: Blad: %s", OpenGL::errorText(glGetError()));
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, colorTexture);
    // Linear minification without mipmaps keeps the single level complete, so the texture can be
    // sampled with no mipmaps generated.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_MIRRORED_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_FALSE);
    // The null pointer gives width x height RGBA storage with no contents; drawing into the
    // framebuffer fills it later.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        Log::error(LOG_HERE, "FrameBuffer.init: Nie udalo sie zajac pamieci na teksture");
        Log::error(LOG_HERE, "FrameBuffer.init: Blad: %s", OpenGL::errorText(error));
        return false;
    }
    Log::debug(LOG_HERE, "FrameBuffer.init: Tekstura zrobiona");
    return true;
}

bool FrameBuffer::makeFrameBuffer(int flags)
{
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    checkStep(132);
    glGenFramebuffers(1, &fbo);
    if (fbo == 0) {
        Log::error(LOG_HERE, "FrameBuffer.init: Nie udalo sie utworzyc FrameBuffer");
        Log::error(LOG_HERE, "FrameBuffer.init: Blad: %s", OpenGL::errorText(glGetError()));
        return false;
    }
    Log::debug(LOG_HERE, "Bindowanie FBO: %d", fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    checkStep(152);
    attach(flags);

    const GLuint found = static_cast<GLuint>(previous);
    // On failure the names stay set, and init then deletes them.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::error(LOG_HERE, "FrameBuffer.init: FrameBuffer nie jest kompletny");
        Log::error(LOG_HERE, "FrameBuffer.init: Blad: %d", 1);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, found);
        return false;
    }
    Log::ok(LOG_HERE, "FrameBuffer.init: Utworzono FrameBuffer [GLid: %u]", fbo);
    // Runs while the new framebuffer is still bound, so its attachments start from the current
    // clear values.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, found);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        Log::error(LOG_HERE, "FrameBuffer.init: Nie udalo sie zbindowac poprzedniego FBO (id: %u)", found);
        Log::error(LOG_HERE, "FrameBuffer.init: Blad: %s", OpenGL::errorText(error));
        return false;
    }
    return true;
}

void FrameBuffer::attach(int flags)
{
    if ((flags & COLOR) != 0) {
        Log::debug(LOG_HERE, "FrameBuffer.init: Bind color, tex %d", colorTexture);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
        checkStep(164);
    }
    if ((flags & DEPTH_STENCIL) != 0) {
        Log::debug(LOG_HERE, "FrameBuffer.init: Bind depth/stencil");
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        checkStep(177);
    } else if ((flags & DEPTH) != 0) {
        Log::debug(LOG_HERE, "FrameBuffer.init: Bind depth");
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        checkStep(189);
    }
}

void FrameBuffer::clear()
{
    // The name is taken before deleteNames zeroes fbo, so the log shows the name that was deleted.
    const GLuint name = fbo;
    deleteNames();
    Log::debug(LOG_HERE, "FrameBuffer.clear: Kasowanie FBO [GLid: %u]", name);
}

void FrameBuffer::deleteNames()
{
    // Each name is deleted only when it is set, so a target without depth or colour, or one
    // already deleted, deletes nothing further.
    if (depthBuffer != 0)
        glDeleteRenderbuffers(1, &depthBuffer);
    if (colorTexture != 0) {
        // The name may come back for another texture: the renderer's unit
        // cache must not believe it is still bound.
        Render::getInstance()->forgetTexture(colorTexture);
        glDeleteTextures(1, &colorTexture);
    }
    if (fbo != 0)
        glDeleteFramebuffers(1, &fbo);
    width = 0;
    height = 0;
    fbo = 0;
    depthBuffer = 0;
    colorTexture = 0;
}

void FrameBuffer::free()
{
    // Does nothing for a target never made; after a failed init, fbo is already 0 through
    // deleteNames.
    if (fbo != 0)
        clear();
}

} // namespace Engine::Render
