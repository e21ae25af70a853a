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

TEST(ValueSelector, TheButtonsSitAtTheEndsOfTheCentredText)
{
    struct Case {
        int x, w, tw, minus, plus;
    };
    // The plus button is 32 wide.
    const Case cases[] = {
        { 192, 640, 200, 192 + 220, 192 + 420 - 32 },
        { 0, 640, 640, 0, 608 },
        { 0, 101, 50, 25, 75 - 32 }, // divisions truncate
        { 10, 100, 0, 60, 28 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.minus, ValueSelector::minusX(c.x, c.w, c.tw)) << c.x << " " << c.w << " " << c.tw;
        EXPECT_EQ(c.plus, ValueSelector::plusX(c.x, c.w, c.tw, 32)) << c.x << " " << c.w << " " << c.tw;
    }
}
