// The value selector's arithmetic, without a window: a step and its bounds,
// and where the two buttons go for a text of a given width.
#include "game/ui/valueselector.h"

#include <gtest/gtest.h>

using Game::UI::ValueSelector;

TEST(ValueSelector, AStepStaysWithinTheBounds)
{
    struct Case {
        int from, step, result;
    };
    // Bounds 4 to 20, as the board size.
    const Case cases[] = {
        { 7, -1, 6 },
        { 7, +1, 8 },
        { 4, -1, 4 },
        { 20, +1, 20 },
        { 5, -1, 4 },
        { 19, +1, 20 },
        // A value that started outside is brought back by its first step.
        { 25, -1, 20 },
        { 2, +1, 4 },
        { 25, +1, 20 },
        { 2, -1, 4 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, ValueSelector::stepValue(c.from, c.step, 4, 20)) << c.from << " " << c.step;
}

TEST(ValueSelector, TheButtonsStandJustOutsideTheCentredText)
{
    struct Case {
        int x, w, tw, minus, plus;
    };
    // The minus button is 32 wide and its right edge is its own; the text
    // starts at x + (w - tw) / 2.
    const Case cases[] = {
        { 192, 640, 200, 192 + 220 - 33, 192 + 420 },
        { 0, 101, 50, 25 - 33, 75 }, // divisions truncate
        { 0, 100, 51, 24 - 33, 75 }, // the plus button starts at the text's end, not at (w + tw) / 2
        { 10, 100, 0, 27, 60 },
        // A text as wide as the box puts the buttons outside it.
        { 0, 640, 640, -33, 640 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.minus, ValueSelector::minusX(c.x, c.w, c.tw, 32)) << c.x << " " << c.w << " " << c.tw;
        EXPECT_EQ(c.plus, ValueSelector::plusX(c.x, c.w, c.tw)) << c.x << " " << c.w << " " << c.tw;
    }
}
