/*
 * Drives the renderer singleton through the GL fixture and checks the results by reading pixels
 * back from the screen, interface and window buffers, or by querying GL state. The tests cover
 * where a textured quad lands and which way up, how the tint multiplies it, and what switching
 * layers does to the target, camera and depth test. They also check that pushState and popState
 * restore the earlier state, that present composites the interface buffer over the world, and how
 * the texture bind cache decides when to skip a bind.
 */
#include "engine/render/render.h"

#include "engine/render/texturemanager.h"

#include "engine/math/camera.h"
#include "engine/math/orientation.h"
#include "support/glfixture.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

using Engine::Math::Orientation;
using Engine::Render::FrameBuffer;
using Engine::Render::Render;
using Engine::Render::TexturePtr;

namespace {

class RenderTest : public GLTest {
protected:
    Render* render = Render::getInstance();
};

} // namespace

TEST_F(RenderTest, ATexturedQuadLandsUprightWhereItIsPut)
{
    // From the checks below, the quarters texture is 8 x 8 with red top left, green top right,
    // blue bottom left and white bottom right.
    TexturePtr texture = quarters();
    render->setLayer(Render::LAYER_INTERFACE);
    render->drawTexture(onScreen(100, 50), texture);

    EXPECT_EQ(RED, interfacePixel(101, 51));
    EXPECT_EQ(GREEN, interfacePixel(106, 51));
    EXPECT_EQ(BLUE, interfacePixel(101, 56));
    EXPECT_EQ(WHITE, interfacePixel(106, 56));
    // Pixels (100, 50) and (107, 57) are the first and last covered ones; the NOTHING checks
    // around them show that the quad does not overhang by a pixel.
    EXPECT_EQ(RED, interfacePixel(100, 50));
    EXPECT_EQ(WHITE, interfacePixel(107, 57));
    EXPECT_EQ(NOTHING, interfacePixel(99, 50));
    EXPECT_EQ(NOTHING, interfacePixel(108, 57));
    EXPECT_EQ(NOTHING, interfacePixel(100, 58));
}

TEST_F(RenderTest, TheTintMultipliesTheTexture)
{
    TexturePtr texture = quarters();
    render->setLayer(Render::LAYER_INTERFACE);
    render->setColor(Vec4(1.0f, 0.25f, 0.5f, 1.0f));
    // Region (4, 4, 4, 4) is the white bottom-right quarter, so each channel gives the tint times
    // 255: 0.25 * 255 = 63.75 and 0.5 * 255 = 127.5, which is why the check allows a tolerance of
    // 1.
    render->drawTextureRegion(onScreen(10, 10), texture, 4, 4, 4, 4);
    const Rgba tinted = interfacePixel(11, 11);
    EXPECT_EQ(255, tinted.r);
    EXPECT_NEAR(64, tinted.g, 1);
    EXPECT_NEAR(128, tinted.b, 1);
    EXPECT_EQ(255, tinted.a);
    // Column 14 lies past the 4-pixel-wide region, which covers columns 10 to 13.
    EXPECT_EQ(NOTHING, interfacePixel(14, 11));
}

TEST_F(RenderTest, TheWorldLayerDrawsThroughTheAppliedCamera)
{
    // Looking straight down at the origin: +x to the right, +y up the screen.
    Camera camera;
    const FrameBuffer& screen = render->getScreenBuffer();
    camera.setOrthographic(static_cast<float>(screen.width), static_cast<float>(screen.height), 0, 1000);
    camera.orbit(Vec4(0, 0, 0, 0), 0, 90, 100);
    camera.viewDirty = true;
    render->applyCamera(camera);
    EXPECT_EQ(&camera, render->getCamera());

    Orientation at = Orientation::PLANE_XY;
    at.position = Vec4(-20, 30, 0, 0);
    render->drawTexture(at, quarters());

    // The quad hangs from (-20, 30) along +x and against +y.
    const int cx = screen.width / 2;
    const int cy = screen.height / 2;
    EXPECT_EQ(RED, screenPixel(cx - 20, cy - 30));
    EXPECT_EQ(GREEN, screenPixel(cx - 14, cy - 30));
    EXPECT_EQ(BLUE, screenPixel(cx - 20, cy - 24));
    EXPECT_EQ(NOTHING, screenPixel(cx - 21, cy - 30));
    EXPECT_EQ(1, static_cast<int>(glIsEnabled(GL_DEPTH_TEST)));
}

TEST_F(RenderTest, LayersSwitchTargetCameraAndDepthTest)
{
    // The fixture starts each test on the world layer, with no camera applied yet.
    EXPECT_EQ(Render::LAYER_WORLD, render->getState().layer);
    EXPECT_EQ(nullptr, render->getCamera());

    render->setLayer(Render::LAYER_INTERFACE);
    EXPECT_EQ(Render::LAYER_INTERFACE, render->getState().layer);
    EXPECT_EQ(&render->getInterfaceBuffer(), render->getState().target);
    EXPECT_EQ(static_cast<GLint>(render->getInterfaceBuffer().fbo), integer(GL_DRAW_FRAMEBUFFER_BINDING));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    ASSERT_NE(nullptr, render->getCamera());
    EXPECT_EQ(Camera::SCREEN, render->getCamera()->projectionType);

    // The same layer again changes nothing: the interface camera is not re-applied.
    Camera own = pixelCamera();
    render->applyCamera(own);
    render->setLayer(Render::LAYER_INTERFACE);
    EXPECT_EQ(&own, render->getCamera());

    // Back on the world layer the caller's camera stays until it applies its own.
    render->setLayer(Render::LAYER_WORLD);
    EXPECT_EQ(&render->getScreenBuffer(), render->getState().target);
    EXPECT_EQ(static_cast<GLint>(render->getScreenBuffer().fbo), integer(GL_DRAW_FRAMEBUFFER_BINDING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(&own, render->getCamera());
}

TEST_F(RenderTest, PopStateRestoresMatricesTargetProgramAndLayer)
{
    // The program current before the push; after the pop it must be current again, even though
    // setShader(nullptr) ran inside the pushed state.
    const GLint program = integer(GL_CURRENT_PROGRAM);
    Camera world = pixelCamera();
    render->applyCamera(world);
    render->setColor(Vec4(1, 0, 0, 1));

    render->pushState();
    render->setColor(Vec4(0, 1, 0, 1));
    render->setLayer(Render::LAYER_INTERFACE);
    render->setShader(nullptr);
    Camera other;
    other.setIdentity();
    render->applyCamera(other);
    render->popState();

    EXPECT_EQ(Render::LAYER_WORLD, render->getState().layer);
    EXPECT_EQ(&world, render->getCamera());
    EXPECT_EQ(Vec4(1, 0, 0, 1), render->getColor());
    EXPECT_EQ(static_cast<GLint>(render->getScreenBuffer().fbo), integer(GL_DRAW_FRAMEBUFFER_BINDING));
    EXPECT_EQ(program, integer(GL_CURRENT_PROGRAM));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));

    // The "Uniforms" block holds the restored camera's matrices again.
    const std::vector<float> matrices = uniformsBlock();
    // The block stores view in floats 0 to 15 and projection in floats 16 to 31, both in the
    // transposed order of Mat4::m.
    const Mat4 view = world.viewMatrix.transposed();
    const Mat4 projection = world.projectionMatrix.transposed();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(view.m[i], matrices[i]) << i;
        EXPECT_EQ(projection.m[i], matrices[16 + i]) << i;
    }

    // A stack of one entry stays as it is.
    render->popState();
    EXPECT_EQ(&world, render->getCamera());
    EXPECT_EQ(Vec4(1, 0, 0, 1), render->getColor());
}

TEST_F(RenderTest, PresentLaysTheInterfaceOverTheWorldAndStartsAFreshFrame)
{
    TexturePtr texture = quarters();
    Camera camera = pixelCamera();
    render->applyCamera(camera);
    // Two quads on the world layer, then two on the interface layer, one of them at half alpha
    // over the green world quad.
    render->drawTextureRegion(onScreen(20, 20), texture, 0, 0, 4, 4); // red, world
    render->drawTextureRegion(onScreen(40, 20), texture, 4, 0, 4, 4); // green, world
    render->setLayer(Render::LAYER_INTERFACE);
    render->setColor(Vec4(1, 1, 1, 0.5f));
    render->drawTextureRegion(onScreen(40, 20), texture, 0, 4, 4, 4); // blue at half alpha over the green
    render->setColor(Vec4(1, 1, 1, 1));
    render->drawTextureRegion(onScreen(60, 20), texture, 4, 4, 4, 4); // white, interface

    render->present();

    ASSERT_EQ(render->getScreenBuffer().width, render->getWidth());
    EXPECT_EQ(RED, windowPixel(21, 21));
    // The blue went into the interface buffer at half alpha, (0, 0, 0.5, 0.5),
    // and is laid over the green world at that alpha again.
    const Rgba mixed = windowPixel(41, 21);
    EXPECT_NEAR(0, mixed.r, 1);
    EXPECT_NEAR(128, mixed.g, 1);
    EXPECT_NEAR(64, mixed.b, 1);
    EXPECT_EQ(WHITE, windowPixel(61, 21));
    // Column 30 falls between the red and green world quads, so nothing was drawn there.
    EXPECT_EQ(0, windowPixel(30, 21).r);

    // The next frame: world layer, cleared buffers, default program, white tint.
    EXPECT_EQ(Render::LAYER_WORLD, render->getState().layer);
    EXPECT_EQ(&render->getScreenBuffer(), render->getState().target);
    EXPECT_EQ(nullptr, render->getCamera());
    EXPECT_EQ(Vec4(1, 1, 1, 1), render->getColor());
    EXPECT_NE(0, integer(GL_CURRENT_PROGRAM));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(NOTHING, screenPixel(21, 21));
    EXPECT_EQ(NOTHING, interfacePixel(61, 21));
}

TEST_F(RenderTest, AFrameWithoutTheInterfaceLeavesTheInterfaceBufferAlone)
{
    // Paint the interface buffer behind the renderer's back.
    const FrameBuffer& ui = render->getInterfaceBuffer();
    // Paints the interface buffer blue directly with GL. The clear colour is put back to
    // transparent so that no later glClear picks up the blue.
    glBindFramebuffer(GL_FRAMEBUFFER, ui.fbo);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, render->getScreenBuffer().fbo);

    // Nothing was drawn on the interface layer this frame.
    render->present();

    EXPECT_EQ(BLUE, interfacePixel(5, 5)); // not cleared
    EXPECT_EQ(0, windowPixel(5, 5).b); // and not drawn
}

TEST_F(RenderTest, TheTextureCacheSkipsBindsItBelievesDone)
{
    TexturePtr a = quarters();
    TexturePtr b = quarters();
    // bindTexture makes unit 3 the active unit, then binds a there.
    render->bindTexture(3, a);
    EXPECT_EQ(GL_TEXTURE0 + 3, integer(GL_ACTIVE_TEXTURE));
    EXPECT_EQ(static_cast<GLint>(a->getId()), integer(GL_TEXTURE_BINDING_2D));

    // Someone breaks the rule and binds b behind the cache: a is not bound again...
    glBindTexture(GL_TEXTURE_2D, b->getId());
    render->bindTexture(3, a);
    EXPECT_EQ(static_cast<GLint>(b->getId()), integer(GL_TEXTURE_BINDING_2D));
    // ...until the cache forgets a, on every unit that held it.
    render->bindTexture(4, a);
    glBindTexture(GL_TEXTURE_2D, b->getId());
    render->forgetTexture(a);
    render->bindTexture(3, a);
    EXPECT_EQ(static_cast<GLint>(a->getId()), integer(GL_TEXTURE_BINDING_2D));
    render->bindTexture(4, a);
    EXPECT_EQ(static_cast<GLint>(a->getId()), integer(GL_TEXTURE_BINDING_2D));

    // Binding 0 empties the units, and the cache records them as empty too.
    render->bindTexture(0, 0);
    render->bindTexture(3, 0);
    render->bindTexture(4, 0);
}

TEST_F(RenderTest, ADeletedFrameBufferTextureIsForgottenByTheCache)
{
    FrameBuffer buffer;
    ASSERT_TRUE(buffer.init(4, 4, FrameBuffer::COLOR));
    const GLuint id = buffer.colorTexture;
    // The cache now records id on unit 0. Deleting the texture makes GL unbind it, and the second
    // bind only reaches GL if the cache has dropped id.
    render->bindTexture(0, id);
    buffer.clear(); // GL unbinds the deleted texture
    ASSERT_EQ(0, integer(GL_TEXTURE_BINDING_2D));
    render->bindTexture(0, id);
    EXPECT_EQ(static_cast<GLint>(id), integer(GL_TEXTURE_BINDING_2D));
    render->bindTexture(0, 0);
    glDeleteTextures(1, &id);
    // Leaves no cache entry for the deleted name.
    render->forgetTexture(id);
}
