#include "engine/render/render.h"

#include <gtest/gtest.h>

using Engine::Render::Render;

TEST(RenderPlacePicture, KeepsTheBufferAspectInsideTheWindow)
{
    struct Case {
        int mode, bufferW, bufferH, windowW, windowH;
        int x, y, w, h;
    };
    const Case cases[] = {
        // The window has the buffers' size: the whole window.
        { Render::FULLSCREEN_DESKTOP, 1280, 1024, 1280, 1024, 0, 0, 1280, 1024 },
        { Render::FULLSCREEN, 1024, 768, 1024, 768, 0, 0, 1024, 768 },
        // Relatively taller window: full width, bands above and below.
        { Render::FULLSCREEN_DESKTOP, 1280, 720, 1000, 1000, 0, 219, 1000, 562 },
        // Relatively wider window: full height, bands left and right.
        { Render::FULLSCREEN_DESKTOP, 1280, 720, 1000, 400, 144, 0, 712, 400 },
        { Render::FULLSCREEN, 1280, 720, 1000, 400, 144, 0, 712, 400 },
        // Same aspect, other size: scaled to the whole window.
        { Render::FULLSCREEN_DESKTOP, 640, 480, 1280, 960, 0, 0, 1280, 960 },
        // Width rounded up, then the odd pixel left over goes to the right.
        { Render::FULLSCREEN_DESKTOP, 3, 2, 10, 3, 2, 0, 5, 3 },
        // Height rounded down, the halving truncated.
        { Render::FULLSCREEN_DESKTOP, 3, 2, 4, 9, 0, 3, 4, 2 },
        // Windowed: unscaled at the lower left corner, whatever the window.
        { Render::WINDOWED, 1280, 1024, 1024, 768, 0, 0, 1280, 1024 },
        { Render::WINDOWED, 800, 600, 1920, 1080, 0, 0, 800, 600 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", buffer " << c.bufferW << "x" << c.bufferH
                                        << ", window " << c.windowW << "x" << c.windowH);
        const Render::Placement p = Render::placePicture(c.mode, c.bufferW, c.bufferH, c.windowW, c.windowH);
        EXPECT_EQ(c.x, p.x);
        EXPECT_EQ(c.y, p.y);
        EXPECT_EQ(c.w, p.width);
        EXPECT_EQ(c.h, p.height);
    }
}

TEST(RenderPlacePicture, HugeSizesDoNotOverflow)
{
    const Render::Placement p = Render::placePicture(Render::FULLSCREEN_DESKTOP, 65536, 32768, 65536, 65536);
    EXPECT_EQ(0, p.x);
    EXPECT_EQ(16384, p.y);
    EXPECT_EQ(65536, p.width);
    EXPECT_EQ(32768, p.height);
}
