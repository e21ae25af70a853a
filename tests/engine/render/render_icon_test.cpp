// The size a window icon is shown at: small icons keep theirs, large ones
// are scaled into the largest side the window system takes.
#include "engine/render/render.h"

#include <gtest/gtest.h>

using Engine::Render::Render;

TEST(RenderIcon, LargeIconsAreScaledDownWithTheirProportions)
{
    static_assert(Render::MAX_ICON_SIDE == 256);
    const struct {
        int width, height, fitWidth, fitHeight;
    } cases[] = {
        { 64, 64, 64, 64 },
        { 256, 256, 256, 256 },
        { 256, 10, 256, 10 },
        { 257, 257, 256, 256 },
        { 2048, 2048, 256, 256 },
        { 4096, 1024, 256, 64 },
        { 300, 600, 128, 256 },
        { 100000, 3, 256, 1 },
    };
    for (const auto& c : cases) {
        int width = 0;
        int height = 0;
        Render::fitIcon(c.width, c.height, &width, &height);
        EXPECT_EQ(c.fitWidth, width) << c.width << "x" << c.height;
        EXPECT_EQ(c.fitHeight, height) << c.width << "x" << c.height;
    }
}
