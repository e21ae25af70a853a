// Buttons drawn: the tint of each state on the look and on the label, white
// again after every draw, the marks kept for the frames until the next
// step, and the tooltip at its clamped place with its text.
#include "game/ui/button.h"

#include "widgetgltest.h"

#include <algorithm>

using Engine::Graphics::SpriteInstance;
using Game::UI::Button;
using Game::UI::Point;

namespace {

const Vec4 NO_TINT { 1.0f, 1.0f, 1.0f, 1.0f };

class ButtonGLTest : public WidgetGLTest { };

} // namespace

TEST_F(ButtonGLTest, TheLookIsTintedByTheButtonsStateAndTheTintIsWhiteAfterwards)
{
    const SpriteInstance look = flatSprite("look", 16, 10, WHITE);
    struct Case {
        bool enabled, click, hover;
        Vec4 tint;
    };
    const Case cases[] = {
        { true, false, false, NO_TINT },
        { false, true, true, Button::TINT_DISABLED },
        { true, true, true, Button::TINT_PRESSED },
        { true, false, true, Button::TINT_HOVERED_LOOK },
    };
    int x = 100;
    for (const Case& c : cases) {
        Button button(look, nullptr, 1);
        ASSERT_EQ(16, button.size.width);
        ASSERT_EQ(10, button.size.height);
        button.position = { x, 50 };
        button.enabled = c.enabled;
        if (c.click)
            button.onClick(Point { x + 3, 53 });
        if (c.hover)
            button.onHover(Point { x + 3, 53 });
        button.draw(0.0f);
        EXPECT_TRUE(tinted(interfacePixel(x, 50), c.tint)) << x;
        EXPECT_TRUE(tinted(interfacePixel(x + 15, 59), c.tint)) << x;
        EXPECT_EQ(NOTHING, interfacePixel(x + 16, 59)) << x;
        EXPECT_EQ(NO_TINT, render->getColor());
        // Drawing leaves the marks for the frames to come.
        EXPECT_EQ(c.click && c.enabled, button.pressed) << x;
        EXPECT_EQ(c.hover, button.hovered) << x;
        x += 40;
    }
}

TEST_F(ButtonGLTest, ACaptionButtonTintsItsLabelAndAFrameWithoutAStepShowsItTheSame)
{
    Button button(120, 32, "HHHH", nullptr, 1);
    button.position = { 300, 100 };
    button.update(0.016f);
    auto frame = [&] {
        render->present();
        render->setLayer(Engine::Render::Render::LAYER_INTERFACE);
        button.draw(0.0f);
        return strongest(300, 100, 120, 32);
    };
    button.onHover(Point { 310, 110 });
    EXPECT_TRUE(glyphTinted(frame(), Button::TINT_HOVERED_LABEL));
    EXPECT_TRUE(glyphTinted(frame(), Button::TINT_HOVERED_LABEL));

    button.onClick(Point { 310, 110 });
    EXPECT_TRUE(glyphTinted(frame(), Button::TINT_PRESSED));
    EXPECT_TRUE(glyphTinted(frame(), Button::TINT_PRESSED));

    // A step that finds the pointer elsewhere: white.
    button.forgetMarks(true);
    EXPECT_TRUE(glyphTinted(frame(), NO_TINT));
}

TEST_F(ButtonGLTest, TheTooltipOpensRightOfTheSideBarWithItsTextAndStaysOnScreen)
{
    const int W = render->getWidth();
    const int H = render->getHeight();
    Button left(flatSprite("look", 16, 10, WHITE), nullptr, 1);
    left.position = { 8, 300 };
    left.setTooltip("HHHH");
    ASSERT_NE(nullptr, left.tooltipBackground.sprite);
    EXPECT_EQ(368, left.tooltip.width);
    EXPECT_EQ(160, left.tooltip.height);
    left.onHover(Point { 12, 305 });
    left.draw(0.0f);
    // The background opens at x 128 and the mouse's y; it is 384 x 176.
    EXPECT_NE(0, interfacePixel(128, 305 + 88).a);
    EXPECT_EQ(NOTHING, interfacePixel(127, 305 + 88));
    EXPECT_NE(0, interfacePixel(128 + 383, 305 + 88).a);
    EXPECT_EQ(NOTHING, interfacePixel(128 + 384, 305 + 88));
    // The text starts 8 pixels in: the glyphs are the brightest pixels.
    int textLeft = W;
    int textTop = H;
    for (int y = 305; y < 345; ++y) {
        for (int x = 128; x < 200; ++x) {
            if (interfacePixel(x, y).g > 150) {
                textLeft = std::min(textLeft, x);
                textTop = std::min(textTop, y);
            }
        }
    }
    EXPECT_GE(textLeft, 136);
    EXPECT_LE(textLeft, 138);
    EXPECT_GE(textTop, 313);
    EXPECT_LE(textTop, 320);

    // At the bottom right corner it is pushed back to end at the edges.
    render->present();
    render->setLayer(Engine::Render::Render::LAYER_INTERFACE);
    Button corner(flatSprite("look", 16, 10, WHITE), nullptr, 1);
    corner.position = { W - 20, H - 15 };
    corner.setTooltip("HHHH");
    corner.onHover(Point { W - 10, H - 6 });
    corner.draw(0.0f);
    EXPECT_NE(0, interfacePixel(W - 1, H - 88).a);
    EXPECT_NE(0, interfacePixel(W - 384, H - 88).a);
    EXPECT_EQ(NOTHING, interfacePixel(W - 385, H - 88));
    EXPECT_EQ(NOTHING, interfacePixel(W - 200, H - 177));

    // Drawn again without a step: the same tooltip.
    render->present();
    render->setLayer(Engine::Render::Render::LAYER_INTERFACE);
    corner.draw(0.0f);
    EXPECT_NE(0, interfacePixel(W - 384, H - 88).a);

    // Not hovered any more: no tooltip.
    render->present();
    render->setLayer(Engine::Render::Render::LAYER_INTERFACE);
    corner.forgetMarks(true);
    corner.draw(0.0f);
    EXPECT_EQ(NOTHING, interfacePixel(W - 384, H - 88));
}
