// A window drawn: its background as one column of tiles down to its height
// (or stretched over it), its children over the background.
#include "game/ui/window.h"

#include "game/ui/button.h"
#include "widgetgltest.h"

using Engine::Graphics::SpriteInstance;
using Game::UI::Button;
using Game::UI::Point;
using Game::UI::Window;

namespace {

class WindowGLTest : public WidgetGLTest { };

} // namespace

TEST_F(WindowGLTest, TheBackgroundIsAColumnOfTilesUnderTheChildren)
{
    // 25 high with tiles of 16 x 10: tiles at 0, 10 and 20, the last
    // reaching 5 pixels past the bottom; the width is not filled.
    Window window(100, 25, flatSprite("tile", 16, 10, BLUE));
    window.position = { 300, 200 };
    window.addChild(new Button(flatSprite("look", 4, 4, WHITE), nullptr, 1), Point { 302, 212 }, true);
    window.update(0.016f);
    window.draw(0.0f);
    EXPECT_EQ(BLUE, interfacePixel(300, 200));
    EXPECT_EQ(BLUE, interfacePixel(315, 229));
    EXPECT_EQ(NOTHING, interfacePixel(300, 230));
    EXPECT_EQ(NOTHING, interfacePixel(316, 205));
    EXPECT_EQ(WHITE, interfacePixel(302, 212));
    EXPECT_EQ(WHITE, interfacePixel(305, 215));
    window.clear();
}

TEST_F(WindowGLTest, AStretchedBackgroundCoversWholeMultiplesOfItsFrame)
{
    // 70 x 35 over 16 x 10: four tiles wide and three high, drawn as one.
    Window window(70, 35, flatSprite("tile", 16, 10, BLUE));
    window.stretch = true;
    window.position = { 300, 200 };
    window.draw(0.0f);
    EXPECT_EQ(BLUE, interfacePixel(300, 200));
    EXPECT_EQ(BLUE, interfacePixel(363, 229));
    EXPECT_EQ(NOTHING, interfacePixel(364, 215));
    EXPECT_EQ(NOTHING, interfacePixel(330, 230));
}

TEST_F(WindowGLTest, NoBackgroundDrawsOnlyTheChildren)
{
    Window window(100, 100, SpriteInstance());
    window.position = { 300, 200 };
    window.addChild(new Button(flatSprite("look", 4, 4, WHITE), nullptr, 1), Point { 350, 250 }, true);
    window.draw(0.0f);
    EXPECT_EQ(NOTHING, interfacePixel(300, 200));
    EXPECT_EQ(WHITE, interfacePixel(350, 250));
    window.clear();
}
