/*
 * Runs FrameBuffer against a live GL context. It covers init with colour, depth and combined
 * depth-stencil attachments, the bindings init must leave as it found them, the release of every
 * GL name when init fails, and the line clear logs on an empty buffer. LiveNames snapshots every
 * live texture, render buffer and frame buffer name, so a leaked or lost name shows up as two
 * unequal snapshots.
 */
#include "engine/render/framebuffer.h"

#include "support/glfixture.h"
#include "support/logcapture.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using Engine::Render::FrameBuffer;
using Lines = std::vector<std::string>;

namespace {

// Empty subclass, so these tests report under their own fixture name.
class FrameBufferTest : public GLTest { };

// Asks the currently bound GL_FRAMEBUFFER what kind of object sits on the attachment: GL_TEXTURE,
// GL_RENDERBUFFER or GL_NONE. The caller must bind the frame buffer first, and type stays 0 if the
// query writes nothing.
GLint attachmentType(GLenum attachment)
{
    GLint type = 0;
    glGetFramebufferAttachmentParameteriv(
        GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    return type;
}

// Every texture, render buffer and frame buffer name that is alive: what a
// failed init could leave behind. A fresh name of each kind bounds the scan.
struct LiveNames {
    std::vector<GLuint> textures, renderBuffers, frameBuffers;

    // Each probe name is made and deleted at once, so the probes are not themselves counted. The
    // largest probe plus 64 sets the end of the scan.
    static LiveNames now()
    {
        GLuint probe[3] = {};
        glGenTextures(1, &probe[0]);
        glGenRenderbuffers(1, &probe[1]);
        glGenFramebuffers(1, &probe[2]);
        glDeleteTextures(1, &probe[0]);
        glDeleteRenderbuffers(1, &probe[1]);
        glDeleteFramebuffers(1, &probe[2]);
        const GLuint limit = std::max({ probe[0], probe[1], probe[2] }) + 64;
        LiveNames live;
        // Name 0 is never an object, so the scan starts at 1. Each kind is asked separately
        // because the three name spaces are separate, and one number can be live in several of
        // them.
        for (GLuint name = 1; name < limit; ++name) {
            if (glIsTexture(name))
                live.textures.push_back(name);
            if (glIsRenderbuffer(name))
                live.renderBuffers.push_back(name);
            if (glIsFramebuffer(name))
                live.frameBuffers.push_back(name);
        }
        return live;
    }
    // The scan runs upwards, so equal sets of names give equal vectors, compared element by
    // element.
    bool operator==(const LiveNames& other) const
    {
        return textures == other.textures && renderBuffers == other.renderBuffers
            && frameBuffers == other.frameBuffers;
    }
};

// Prints only the counts; gtest uses this when an EXPECT_EQ between two snapshots fails.
std::ostream& operator<<(std::ostream& out, const LiveNames& live)
{
    return out << live.textures.size() << " textures, " << live.renderBuffers.size() << " render buffers, "
               << live.frameBuffers.size() << " frame buffers";
}

} // namespace

TEST_F(FrameBufferTest, ColourAndDepthMakeACompleteBuffer)
{
    FrameBuffer buffer;
    // The draw binding is read before and after init, and the two must match.
    GLint drawBefore = -1;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBefore);

    ASSERT_TRUE(buffer.init(64, 32, FrameBuffer::COLOR | FrameBuffer::DEPTH));
    EXPECT_EQ(64, buffer.width);
    EXPECT_EQ(32, buffer.height);
    EXPECT_NE(0u, buffer.colorTexture);
    EXPECT_NE(0u, buffer.depthBuffer);

    GLint drawAfter = -1;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawAfter);
    EXPECT_EQ(drawBefore, drawAfter);

    // The test binds the buffer itself, because init leaves the previous binding in place;
    // completeness and attachment types can only be asked of a bound frame buffer.
    glBindFramebuffer(GL_FRAMEBUFFER, buffer.fbo);
    EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
    EXPECT_EQ(GL_TEXTURE, attachmentType(GL_COLOR_ATTACHMENT0));
    EXPECT_EQ(GL_RENDERBUFFER, attachmentType(GL_DEPTH_ATTACHMENT));
    // COLOR | DEPTH gives no stencil attachment.
    EXPECT_EQ(GL_NONE, attachmentType(GL_STENCIL_ATTACHMENT));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawBefore));

    // free resets fbo and width to 0, and no GL error may be pending after the whole sequence.
    buffer.free();
    EXPECT_EQ(0u, buffer.fbo);
    EXPECT_EQ(0, buffer.width);
    EXPECT_EQ(GL_NO_ERROR, static_cast<int>(glGetError()));
}

TEST_F(FrameBufferTest, DepthAndStencilTogetherMakeOneDepthStencilBuffer)
{
    FrameBuffer buffer;
    // With DEPTH_STENCIL added, depth and stencil share one render buffer: the stencil
    // attachment's object name must equal depthBuffer.
    ASSERT_TRUE(buffer.init(16, 16, FrameBuffer::COLOR | FrameBuffer::DEPTH | FrameBuffer::DEPTH_STENCIL));
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, buffer.fbo);
    EXPECT_EQ(GL_RENDERBUFFER, attachmentType(GL_DEPTH_ATTACHMENT));
    EXPECT_EQ(GL_RENDERBUFFER, attachmentType(GL_STENCIL_ATTACHMENT));
    GLint depthName = 0;
    glGetFramebufferAttachmentParameteriv(
        GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &depthName);
    EXPECT_EQ(static_cast<GLint>(buffer.depthBuffer), depthName);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    buffer.clear();
}

TEST_F(FrameBufferTest, AFailedInitReleasesEveryNameItMadeAndTheBindingsItFound)
{
    // One past each driver limit makes the storage request fail with GL_INVALID_VALUE, which init
    // reports as its second error line.
    const int renderBufferLimit = integer(GL_MAX_RENDERBUFFER_SIZE);
    const int textureLimit = integer(GL_MAX_TEXTURE_SIZE);
    // Shared start of the storage-failure line; each case appends the kind of storage.
    const std::string storage = "ERR: FrameBuffer.init: Nie udalo sie zajac pamieci na ";
    struct Case {
        const char* name;
        int width;
        int flags;
        Lines errors;
    };
    const Case cases[] = {
        // The driver refuses storage wider than it can hold.
        { "depth", renderBufferLimit + 1, FrameBuffer::DEPTH,
            { storage + "RenderBuffer", "ERR: FrameBuffer.init: Blad: invalid value" } },
        { "depth and stencil", renderBufferLimit + 1, FrameBuffer::DEPTH_STENCIL,
            { storage + "RenderBuffer", "ERR: FrameBuffer.init: Blad: invalid value" } },
        { "colour", textureLimit + 1, FrameBuffer::COLOR,
            { storage + "teksture", "ERR: FrameBuffer.init: Blad: invalid value" } },
        // A frame buffer without attachments is never complete.
        { "no attachments", 16, 0,
            { "ERR: FrameBuffer.init: FrameBuffer nie jest kompletny", "ERR: FrameBuffer.init: Blad: 1" } },
    };

    // A texture and a render buffer of the test's own are bound before the loop, and both must
    // still be bound after every failed init.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    GLuint renderBuffer = 0;
    glGenRenderbuffers(1, &renderBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderBuffer);
    const GLint drawBinding = integer(GL_DRAW_FRAMEBUFFER_BINDING);
    // Taken after the test's own names exist, so only names that init leaves behind can change it.
    const LiveNames before = LiveNames::now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameBuffer buffer;
        // Captures this case's log; problems() returns its warning and error lines in order.
        LogCapture cap(31);
        // Height 1: the width alone is what exceeds the limit.
        EXPECT_FALSE(buffer.init(c.width, 1, c.flags));
        EXPECT_EQ(c.errors, cap.problems());
        EXPECT_EQ(0u, buffer.fbo);
        EXPECT_EQ(0u, buffer.depthBuffer);
        EXPECT_EQ(0u, buffer.colorTexture);
        EXPECT_EQ(0, buffer.width);
        EXPECT_EQ(0, buffer.height);
        // The full snapshot catches any name made on the failing path but not deleted.
        EXPECT_EQ(before, LiveNames::now());
        EXPECT_EQ(static_cast<GLint>(texture), integer(GL_TEXTURE_BINDING_2D));
        EXPECT_EQ(static_cast<GLint>(renderBuffer), integer(GL_RENDERBUFFER_BINDING));
        EXPECT_EQ(drawBinding, integer(GL_DRAW_FRAMEBUFFER_BINDING));
        // init's own error line carries the GL error, and none may remain pending afterwards.
        EXPECT_EQ(GL_NO_ERROR, static_cast<int>(glGetError()));

        // The same object is made at a size the driver accepts, and freed.
        ASSERT_TRUE(buffer.init(8, 8, c.flags | FrameBuffer::COLOR));
        buffer.free();
        EXPECT_EQ(before, LiveNames::now());
    }
    // Unbinds the test's own names before deleting them.
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glDeleteRenderbuffers(1, &renderBuffer);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
}

// clear on a buffer that was never initialised writes only its debug line, with GL id 0.
TEST_F(FrameBufferTest, ClearingAnEmptyBufferOnlyWritesItsLine)
{
    FrameBuffer buffer;
    LogCapture cap(31);
    buffer.clear();
    EXPECT_EQ(std::vector<std::string> { "DBG: FrameBuffer.clear: Kasowanie FBO [GLid: 0]" }, cap.messages());
}

// A colour init must leave the GL_TEXTURE_2D binding it found.
TEST_F(FrameBufferTest, InitKeepsTheTextureBindingItFound)
{
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    FrameBuffer buffer;
    ASSERT_TRUE(buffer.init(8, 8, FrameBuffer::COLOR));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLint>(texture), bound);
    buffer.clear();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &texture);
}
