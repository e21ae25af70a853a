// Value selectors with their real text: the buttons at the ends of the
// text, clicks on them and between them, and the text composed only when
// the value changed.
#include "game/ui/valueselector.h"

#include "game/state/texts.h"
#include "game/ui/button.h"
#include "widgetgltest.h"

#include <memory>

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
};

} // namespace

TEST_F(ValueSelectorGLTest, TheButtonsStartAndEndWithTheCentredText)
{
    EXPECT_EQ(Game::Texts[Game::TEXT_BOARD_WIDTH] + ": 7", selector->text.text);
    ASSERT_EQ(1u, selector->text.lines.size());
    const int tw = selector->text.lines.front().width;
    EXPECT_GT(tw, 100);
    EXPECT_LT(tw, 640);
    ASSERT_EQ(2u, selector->children.size());
    EXPECT_EQ(32, selector->minus->size.width);
    EXPECT_EQ(32, selector->plus->size.height);
    EXPECT_EQ((Point { 192 + (640 - tw) / 2, 300, 5, 6 }), selector->minus->position);
    EXPECT_EQ((Point { 192 + (640 + tw) / 2 - 32, 300, 5, 6 }), selector->plus->position);
    EXPECT_EQ("[-]", selector->minus->label.text);
    EXPECT_EQ("[+]", selector->plus->label.text);
    // The text is drawn in its box: its glyphs lie between the buttons' outer ends.
    selector->draw(0.0f);
    EXPECT_NE(0, strongest(selector->minus->position.x, 300, tw, 32).a);
    EXPECT_EQ(0, strongest(192, 300, selector->minus->position.x - 192, 32).a);
}

TEST_F(ValueSelectorGLTest, ClicksOnTheButtonsStepWithinTheBoundsAndEveryClickInsideIsTaken)
{
    EXPECT_TRUE(selector->onClick(onMinus()));
    EXPECT_EQ(6, selector->value);
    EXPECT_TRUE(selector->onClick(onPlus()));
    EXPECT_TRUE(selector->onClick(onPlus()));
    EXPECT_EQ(8, selector->value);
    // Between the buttons, on the label, and on the selector's corners.
    EXPECT_TRUE(selector->onClick(Point { 192 + 320, 310 }));
    EXPECT_TRUE(selector->onClick(Point { 192, 300 }));
    EXPECT_TRUE(selector->onClick(Point { 832, 332 }));
    EXPECT_EQ(8, selector->value);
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
