// Check buttons: what a click does, and the label's tint for each state.
#include "game/ui/checkbutton.h"

#include "widgetgltest.h"

using Game::UI::CheckButton;
using Game::UI::Point;

namespace {

// The neutral tint: what the renderer must be left with after each draw, and what an enabled,
// unchecked, unhovered box shows.
const Vec4 WHITE_TINT { 1.0f, 1.0f, 1.0f, 1.0f };

class CheckButtonGLTest : public WidgetGLTest { };

} // namespace

TEST_F(CheckButtonGLTest, AClickInsideFlipsAnEnabledSwitchAndIsTakenEvenWhenDisabled)
{
    // 640 x 32 placed at (192, 96) ends at (832, 128); that corner is inside the box, and x 833 is
    // one column past it.
    CheckButton box(640, 32, "HHHH", false);
    box.position = { 192, 96 };
    EXPECT_TRUE(box.onClick(Point { 832, 128 })); // the bottom right corner
    EXPECT_TRUE(box.checked);
    EXPECT_FALSE(box.onClick(Point { 833, 128 }));
    EXPECT_TRUE(box.checked);
    // Disabled, a click inside is still taken but leaves checked alone, and a hover is taken
    // without setting hovered.
    box.enabled = false;
    EXPECT_TRUE(box.onClick(Point { 200, 100 }));
    EXPECT_TRUE(box.checked);
    EXPECT_TRUE(box.onHover(Point { 200, 100 }));
    EXPECT_FALSE(box.hovered) << "a disabled switch is not marked";
}

TEST_F(CheckButtonGLTest, TheLabelShowsTheStateAndTheTintIsWhiteAfterwards)
{
    struct Case {
        bool enabled, checked, hover;
        Vec4 tint;
    };
    const Case cases[] = {
        { true, true, true, CheckButton::TINT_CHECKED }, // checked wins over hovered
        { true, false, true, CheckButton::TINT_HOVERED },
        { true, false, false, WHITE_TINT },
        { false, true, false, CheckButton::TINT_DISABLED },
    };
    // The boxes are 32 high and step down by 40, so each case draws on its own rows and the
    // sampled area holds only its label.
    int y = 100;
    for (const Case& c : cases) {
        CheckButton box(200, 32, "HHHH", c.checked);
        box.position = { 300, y };
        box.enabled = c.enabled;
        if (c.hover)
            box.onHover(Point { 310, y + 10 });
        box.draw(0.0f);
        // strongest picks the brightest pixel in the box, which is taken to be a label glyph
        // showing the tint.
        EXPECT_TRUE(glyphTinted(strongest(300, y, 200, 32), c.tint)) << y;
        EXPECT_EQ(WHITE_TINT, render->getColor());
        EXPECT_EQ(c.hover && c.enabled, box.hovered) << "drawing leaves the mark";
        y += 40;
    }
}
