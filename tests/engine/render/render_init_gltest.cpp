// What Render::init sets up for the rest of the engine beyond the window.
#include "engine/graphics/bitmapmanager.h"
#include "support/glfixture.h"

using Engine::Graphics::BitmapManager;

class RenderInitTest : public GLTest { };

// Pictures that could not become a texture are refused before decoding.
TEST_F(RenderInitTest, PicturesAreLimitedToTheTextureSize)
{
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    EXPECT_GT(limit, 0);
    EXPECT_EQ(limit, BitmapManager::getInstance().getMaxSide());
}
