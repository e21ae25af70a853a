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

TEST(RenderPictureFromWindow, ReadsThePlacementUpsideDownAndLeavesTheBarsOffThePicture)
{
    struct Case {
        const char* what;
        int mode, bufferW, bufferH, windowW, windowH;
        int x, y; // window pixels from the top left
        int pictureX, pictureY;
        bool onPicture;
    };
    const Case cases[] = {
        { "same size: the same pixel", Render::FULLSCREEN_DESKTOP, 1280, 1024, 1280, 1024, 0, 0, 0, 0, true },
        { "same size, last pixel", Render::FULLSCREEN, 1280, 1024, 1280, 1024, 1279, 1023, 1279, 1023, true },
        // Picture (144, 0) to (856, 400) of a 1280 x 720 buffer: bars left and right.
        { "wider: first pixel", Render::FULLSCREEN_DESKTOP, 1280, 720, 1000, 400, 144, 0, 0, 0, true },
        { "wider: last pixel", Render::FULLSCREEN_DESKTOP, 1280, 720, 1000, 400, 855, 399, 1279, 719, true },
        { "wider: left bar", Render::FULLSCREEN_DESKTOP, 1280, 720, 1000, 400, 143, 0, -1, 0, false },
        { "wider: right bar", Render::FULLSCREEN_DESKTOP, 1280, 720, 1000, 400, 856, 399, 1280, 719, false },
        // Picture from y 219 to 781 in window pixels from the top (219 above the
        // lower left corner, 562 high): bars above and below.
        { "taller: top row", Render::FULLSCREEN_DESKTOP, 1280, 720, 1000, 1000, 0, 219, 0, 0, true },
        { "taller: bottom row", Render::FULLSCREEN_DESKTOP, 1280, 720, 1000, 1000, 999, 780, 1279, 719,
            true },
        { "taller: centre", Render::FULLSCREEN_DESKTOP, 1280, 720, 1000, 1000, 500, 500, 640, 360, true },
        { "taller: top bar", Render::FULLSCREEN_DESKTOP, 1280, 720, 1000, 1000, 500, 218, 640, -1, false },
        { "taller: bottom bar", Render::FULLSCREEN_DESKTOP, 1280, 720, 1000, 1000, 500, 781, 640, 720,
            false },
        // Half the size: each window pixel covers two picture pixels.
        { "half: last pixel", Render::FULLSCREEN_DESKTOP, 1280, 1024, 640, 512, 639, 511, 1279, 1023, true },
        { "half: centre", Render::FULLSCREEN_DESKTOP, 1280, 1024, 640, 512, 320, 256, 641, 513, true },
        // Windowed: unscaled at the lower left corner, so a smaller window
        // shows the picture's lower part and a larger one has bars at the top
        // and the right.
        { "windowed smaller: top left", Render::WINDOWED, 1280, 1024, 1000, 800, 0, 0, 0, 224, true },
        { "windowed smaller: bottom right", Render::WINDOWED, 1280, 1024, 1000, 800, 999, 799, 999, 1023,
            true },
        { "windowed larger: first row", Render::WINDOWED, 800, 600, 1920, 1080, 0, 480, 0, 0, true },
        { "windowed larger: above", Render::WINDOWED, 800, 600, 1920, 1080, 0, 479, 0, -1, false },
        { "windowed larger: right", Render::WINDOWED, 800, 600, 1920, 1080, 800, 1079, 800, 599, false },
        // No renderer yet: nothing to map.
        { "no buffers", Render::FULLSCREEN_DESKTOP, 0, 0, 1000, 800, 12, 34, 12, 34, true },
        { "no window", Render::FULLSCREEN_DESKTOP, 1280, 1024, 0, 0, 12, 34, 12, 34, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int x = 0;
        int y = 0;
        EXPECT_EQ(c.onPicture,
            Render::pictureFromWindow(c.mode, c.bufferW, c.bufferH, c.windowW, c.windowH, c.x, c.y, &x, &y));
        EXPECT_EQ(c.pictureX, x);
        EXPECT_EQ(c.pictureY, y);
    }
}
