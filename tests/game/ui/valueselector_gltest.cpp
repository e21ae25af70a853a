// Value selectors with their real text: the buttons beside the text, never
// over it, clicks on them, on the text and between them, and the text
// composed only when the value changed.
#include "game/ui/valueselector.h"

#include "game/state/texts.h"
#include "game/ui/button.h"
#include "widgetgltest.h"

#include <memory>
#include <vector>

using Game::UI::Point;
using Game::UI::ValueSelector;

namespace {

class ValueSelectorGLTest : public WidgetGLTest {
protected:
    // The board width's selector of the own-rules window: 640 x 32 at
    // (192, 300), 4 to 20, starting at 7.
    // Made once the renderer is up.
    std::unique_ptr<ValueSelector> made;
    ValueSelector* selector = nullptr;

    void SetUp() override
    {
        WidgetGLTest::SetUp();
        made = std::make_unique<ValueSelector>(640, 32, Game::Texts[Game::TEXT_BOARD_WIDTH], 4, 20, 7);
        selector = made.get();
        selector->position = { 192, 300, 5, 6 };
        selector->update(0.016f);
    }
    // A point inside the minus or the plus button.
    Point onMinus() const { return Point { selector->minus->position.x + 2, 310 }; }
    Point onPlus() const { return Point { selector->plus->position.x + 2, 310 }; }
    // The laid-out text's width and its first column, as the centred box
    // places it.
    int textWidth() const { return selector->text.lines.front().width; }
    int textLeft() const { return 192 + (640 - textWidth()) / 2; }
};

} // namespace

TEST_F(ValueSelectorGLTest, TheButtonsStandBesideTheCentredTextAndLeaveItUncovered)
{
    EXPECT_EQ(Game::Texts[Game::TEXT_BOARD_WIDTH] + ": 7", selector->text.text);
    ASSERT_EQ(1u, selector->text.lines.size());
    const int tw = textWidth();
    const int left = textLeft();
    EXPECT_GT(tw, 100);
    EXPECT_LT(tw, 640 - 2 * 33);
    ASSERT_EQ(2u, selector->children.size());
    for (const Game::UI::Button* button : { selector->minus, selector->plus }) {
        EXPECT_EQ(32, button->size.width);
        EXPECT_EQ(32, button->size.height);
    }
    EXPECT_EQ("[-]", selector->minus->label.text);
    EXPECT_EQ("[+]", selector->plus->label.text);
    // The minus button's columns, its right edge included, end just before
    // the text's first column; the plus button's start just after its last.
    EXPECT_EQ((Point { left - 33, 300, 5, 6 }), selector->minus->position);
    EXPECT_EQ((Point { left + tw, 300, 5, 6 }), selector->plus->position);
    EXPECT_FALSE(selector->minus->contains(Point { left, 310 }));
    EXPECT_FALSE(selector->plus->contains(Point { left + tw - 1, 310 }));
    EXPECT_TRUE(selector->contains(selector->minus->position));
    EXPECT_TRUE(selector->contains(Point { selector->plus->position.x + 32, 332 }));

    // Drawn, the text's rectangle holds the text alone: the same pixels as
    // the text drawn by itself lower down. The captions stand beside it, and
    // nothing left of the minus button.
    selector->draw(0.0f);
    selector->text.draw(onScreen(192, 400));
    const std::vector<Rgba> shown = interfaceArea(left, 300, tw, 32);
    const std::vector<Rgba> alone = interfaceArea(left, 400, tw, 32);
    ASSERT_EQ(alone.size(), shown.size());
    int covered = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        covered += shown[i] != alone[i];
    EXPECT_EQ(0, covered);
    EXPECT_NE(0, strongest(left, 300, tw, 32).a);
    EXPECT_NE(0, strongest(selector->minus->position.x, 300, 32, 32).a);
    EXPECT_NE(0, strongest(selector->plus->position.x, 300, 32, 32).a);
    EXPECT_EQ(0, strongest(192, 300, selector->minus->position.x - 192, 32).a);
}

TEST_F(ValueSelectorGLTest, ClicksOnTheButtonsStepWithinTheBoundsAndEveryClickInsideIsTaken)
{
    EXPECT_TRUE(selector->onClick(onMinus()));
    EXPECT_EQ(6, selector->value);
    EXPECT_TRUE(selector->onClick(onPlus()));
    EXPECT_TRUE(selector->onClick(onPlus()));
    EXPECT_EQ(8, selector->value);
    // On the text (its first and last columns, the label's first letter and
    // the value), between the buttons, and on the selector's corners.
    const Point elsewhere[] = { { textLeft(), 310 }, { textLeft() + textWidth() - 1, 310 },
        { 192 + 320, 310 }, { 192, 300 }, { 832, 332 } };
    for (const Point& p : elsewhere) {
        EXPECT_TRUE(selector->onClick(p)) << p.x << " " << p.y;
        EXPECT_EQ(8, selector->value) << p.x << " " << p.y;
    }
    EXPECT_FALSE(selector->onClick(Point { 833, 310 }));

    selector->value = 4;
    EXPECT_TRUE(selector->onClick(onMinus()));
    EXPECT_EQ(4, selector->value);
    selector->value = 20;
    EXPECT_TRUE(selector->onClick(onPlus()));
    EXPECT_EQ(20, selector->value);

    selector->enabled = false;
    EXPECT_TRUE(selector->onClick(onMinus()));
    EXPECT_EQ(20, selector->value);
}

TEST_F(ValueSelectorGLTest, TheTextIsComposedOnlyWhenTheValueChanged)
{
    selector->value = 4;
    selector->update(0.016f);
    EXPECT_EQ(Game::Texts[Game::TEXT_BOARD_WIDTH] + ": 4", selector->text.text);
    // A mark in the text shows whether update composes it again.
    selector->text.text = "mark";
    selector->update(0.016f);
    EXPECT_EQ("mark", selector->text.text);
    selector->onClick(onMinus()); // at the minimum: no change
    selector->update(0.016f);
    EXPECT_EQ("mark", selector->text.text);
    selector->onClick(onPlus());
    selector->update(0.016f);
    EXPECT_EQ(Game::Texts[Game::TEXT_BOARD_WIDTH] + ": 5", selector->text.text);
    EXPECT_EQ(5, selector->shownValue);
}

TEST_F(ValueSelectorGLTest, ADisabledSelectorDrawsItsTextGreyAndLeavesTheTintWhite)
{
    selector->enabled = false;
    selector->draw(0.0f);
    const int textMiddle = selector->minus->position.x + 40;
    EXPECT_TRUE(glyphTinted(strongest(textMiddle, 300, 100, 32), ValueSelector::TINT_DISABLED));
    EXPECT_EQ(ValueSelector::TINT_WHITE, render->getColor());
}
