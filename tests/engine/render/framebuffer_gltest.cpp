#include "engine/render/framebuffer.h"

#include "support/glfixture.h"
#include "support/logcapture.h"

using Engine::Render::FrameBuffer;

namespace {

class FrameBufferTest : public GLTest { };

GLint attachmentType(GLenum attachment)
{
    GLint type = 0;
    glGetFramebufferAttachmentParameteriv(
        GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    return type;
}

} // namespace

TEST_F(FrameBufferTest, ColourAndDepthMakeACompleteBuffer)
{
    FrameBuffer buffer;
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

    glBindFramebuffer(GL_FRAMEBUFFER, buffer.fbo);
    EXPECT_EQ(static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
    EXPECT_EQ(GL_TEXTURE, attachmentType(GL_COLOR_ATTACHMENT0));
    EXPECT_EQ(GL_RENDERBUFFER, attachmentType(GL_DEPTH_ATTACHMENT));
    EXPECT_EQ(GL_NONE, attachmentType(GL_STENCIL_ATTACHMENT));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawBefore));

    buffer.free();
    EXPECT_EQ(0u, buffer.fbo);
    EXPECT_EQ(0, buffer.width);
    EXPECT_EQ(GL_NO_ERROR, static_cast<int>(glGetError()));
}

TEST_F(FrameBufferTest, DepthAndStencilTogetherMakeOneDepthStencilBuffer)
{
    FrameBuffer buffer;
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

TEST_F(FrameBufferTest, NoAttachmentsIsRefusedAsIncomplete)
{
    FrameBuffer buffer;
    LogCapture cap(31);
    EXPECT_FALSE(buffer.init(16, 16, 0));
    EXPECT_TRUE(cap.has("ERR: FrameBuffer.init: FrameBuffer nie jest kompletny"));
    EXPECT_TRUE(cap.has("ERR: FrameBuffer.init: Blad: 1"));
    EXPECT_EQ(0, buffer.width);
    EXPECT_NE(0u, buffer.fbo);
    buffer.clear();
    EXPECT_EQ(0u, buffer.fbo);
}

TEST_F(FrameBufferTest, ClearingAnEmptyBufferOnlyWritesItsLine)
{
    FrameBuffer buffer;
    LogCapture cap(31);
    buffer.clear();
    EXPECT_EQ(std::vector<std::string> { "DBG: FrameBuffer.clear: Kasowanie FBO [GLid: 0]" }, cap.messages());
}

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
