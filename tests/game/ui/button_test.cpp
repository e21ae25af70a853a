// Buttons without a window: what a click and a hover do, the tint for each
// state and where a tooltip opens. The buttons are made from an empty look
// and given a size.
#include "game/ui/button.h"

#include <gtest/gtest.h>

#include <optional>

using Engine::Graphics::SpriteInstance;
using Game::UI::Button;
using Game::UI::Point;

namespace {

struct PlacedButton {
    uint32_t flags = 0;
    Button button { SpriteInstance(), &flags, 4 };

    PlacedButton()
    {
        button.position = { 8, 96 };
        button.size = { 112, 88 };
    }
};

} // namespace

TEST(Button, AnEmptyLookGivesAButtonOfNoSizeAndNoLabel)
{
    Button button(SpriteInstance(), nullptr, 1);
    EXPECT_EQ(0, button.size.width);
    EXPECT_EQ(0, button.size.height);
    EXPECT_TRUE(button.label.text.empty());
    EXPECT_TRUE(button.enabled);
    EXPECT_FALSE(button.selectable);
    EXPECT_EQ(nullptr, button.tooltipBackground.sprite);
}

TEST(Button, AClickOnTheEdgesHitsAndOrsTheIdIntoTheActionWord)
{
    PlacedButton b;
    b.flags = 0x10;
    EXPECT_TRUE(b.button.onClick(Point { 120, 184 })); // x + width, y + height
    EXPECT_EQ(0x14u, b.flags);
    EXPECT_TRUE(b.button.pressed);
    EXPECT_TRUE(b.button.onClick(Point { 8, 96 }));
    EXPECT_EQ(0x14u, b.flags);
    EXPECT_FALSE(b.button.onClick(Point { 121, 184 }));
    EXPECT_FALSE(b.button.onClick(Point { 120, 185 }));
    EXPECT_FALSE(b.button.onClick(Point { 7, 100 }));
}

TEST(Button, ADisabledButtonTakesTheClickButSetsNothing)
{
    PlacedButton b;
    b.button.enabled = false;
    EXPECT_TRUE(b.button.onClick(Point { 50, 100 }));
    EXPECT_EQ(0u, b.flags);
    EXPECT_FALSE(b.button.pressed);
    // Hovering still marks it.
    EXPECT_TRUE(b.button.onHover(Point { 50, 100, 7, 9 }));
    EXPECT_TRUE(b.button.hovered);
    EXPECT_EQ((Point { 50, 100, 7, 9 }), b.button.hoverPoint);
}

TEST(Button, WithoutAnActionWordAClickOnlyPresses)
{
    Button button(SpriteInstance(), nullptr, 8);
    button.size = { 10, 10 };
    EXPECT_TRUE(button.onClick(Point { 5, 5 }));
    EXPECT_TRUE(button.pressed);
}

TEST(Button, TwoButtonsClickedInOneStepLeaveBothBits)
{
    uint32_t flags = 0;
    Button single(SpriteInstance(), &flags, 1);
    Button area(SpriteInstance(), &flags, 2);
    single.size = area.size = { 10, 10 };
    area.position = { 0, 20 };
    EXPECT_TRUE(single.onClick(Point { 5, 5 }));
    EXPECT_TRUE(area.onClick(Point { 5, 25 }));
    EXPECT_EQ(3u, flags);
}

TEST(Button, AHoverOutsideChangesNothing)
{
    PlacedButton b;
    EXPECT_FALSE(b.button.onHover(Point { 0, 0 }));
    EXPECT_FALSE(b.button.hovered);
    EXPECT_EQ(Point {}, b.button.hoverPoint);
}

TEST(Button, TheTintGoesByDisabledThenPressedThenHovered)
{
    struct Case {
        bool enabled, pressed, hovered, look;
        std::optional<Vec4> tint;
    };
    const Case cases[] = {
        { false, true, true, true, Button::TINT_DISABLED },
        { false, false, false, false, Button::TINT_DISABLED },
        { true, true, true, true, Button::TINT_PRESSED },
        { true, true, false, false, Button::TINT_PRESSED },
        { true, false, true, true, Button::TINT_HOVERED_LOOK },
        { true, false, true, false, Button::TINT_HOVERED_LABEL },
        { true, false, false, true, std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.tint, Button::tintFor(c.enabled, c.pressed, c.hovered, c.look))
            << c.enabled << c.pressed << c.hovered << c.look;
    }
    EXPECT_EQ(Vec4(0.75f, 1.0f, 0.75f, 1.0f), Button::TINT_HOVERED_LABEL);
}

TEST(Button, TheTooltipOpensAtTheMouseRightOfTheSideBarAndInsideTheScreen)
{
    struct Case {
        Point hover;
        Point place;
    };
    // A 384 x 176 background on a 1024 x 768 screen.
    const Case cases[] = {
        { { 300, 200 }, { 300, 200 } }, { { 20, 200 }, { 128, 200 } }, // never left of the side bar
        { { 128, 0 }, { 128, 0 } }, { { 300, -5 }, { 300, 0 } },
        { { 1000, 200 }, { 640, 200 } }, // ends at the right edge
        { { 640, 592 }, { 640, 592 } }, { { 700, 760 }, { 640, 592 } }, // and at the bottom edge
        { { 60, 9, 3, 4 }, { 128, 9, 0, 0 } }, // z and w are not carried
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.place, Button::placeTooltip(c.hover, 1024, 768, 384, 176))
            << c.hover.x << "," << c.hover.y;
    // The right and bottom limits are applied last: on a screen narrower
    // than the side bar and the tooltip, it still ends at the edge.
    EXPECT_EQ((Point { 16, -8 }), Button::placeTooltip(Point { 50, 50 }, 400, 168, 384, 176));
}
