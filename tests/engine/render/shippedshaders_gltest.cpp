// The shipped default shaders as the renderer draws with them: what the
// world layer, which draws overlapping billboards with depth testing, needs
// of the image shader.
#include "engine/render/render.h"

#include "engine/math/orientation.h"
#include "support/glfixture.h"

#include <vector>

using Engine::Math::Orientation;
using Engine::Render::Render;
using Engine::Render::TexturePtr;

namespace {

class ShippedShadersTest : public GLTest {
protected:
    Render* render = Render::getInstance();
};

} // namespace

TEST_F(ShippedShadersTest, ABillboardBehindTheTransparentMarginOfANearerOneStaysVisible)
{
    // The nearer sprite: a transparent left half (the margin around what a
    // sprite frame shows), an opaque red right half.
    std::vector<Rgba> margined;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            margined.push_back(x < 8 ? NOTHING : RED);
    TexturePtr nearer = makeTexture(16, 16, margined);
    TexturePtr farther = makeTexture(16, 16, std::vector<Rgba>(256, GREEN));
    Camera camera = orbitCamera();
    render->applyCamera(camera);

    // The same spot on the screen, the second 100 units further away, drawn
    // after the nearer one as the level draws whatever comes next.
    const Vec4 front(40, 20, 0, 0);
    const Vec4 back = front + camera.orientation.forward * 100.0f;
    render->drawTexture(Orientation(camera, front), nearer);
    render->drawTexture(Orientation(camera, back), farther);

    const Vec4 anchor = camera.project(front);
    const int x = static_cast<int>(anchor.x);
    const int y = render->getScreenBuffer().height - static_cast<int>(anchor.y);
    EXPECT_EQ(GREEN, screenPixel(x + 3, y + 8)); // through the margin
    EXPECT_EQ(RED, screenPixel(x + 12, y + 8)); // hidden by the opaque half
}

TEST_F(ShippedShadersTest, AFaintImageIsStillDrawn)
{
    // Only what is next to invisible is dropped: a tenth of white still shows.
    TexturePtr white = makeTexture(4, 4, std::vector<Rgba>(16, WHITE));
    render->setLayer(Render::LAYER_INTERFACE);
    render->setColor(Vec4(1, 1, 1, 0.1f));
    render->drawTexture(onScreen(10, 10), white);
    const Rgba faint = interfacePixel(11, 11);
    EXPECT_NEAR(26, faint.a, 1);
    EXPECT_NEAR(26, faint.r, 1);
}
