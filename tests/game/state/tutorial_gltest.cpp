// The tutorial over a real play state: its start without rules, the Next
// button in the side bar, the step texts and rules that each click on Next
// brings, Next greyed out after the last text and still working after the
// game has ended, and the text box drawn right of the side bar.
#include "game/state/tutorial.h"

#include "playgltest.h"

#include "engine/graphics/image.h"
#include "engine/graphics/sprite.h"

#include "game/state/tutorialtexts.h"
#include "game/turret.h"

#include <string>

using Game::State::Tutorial;
using Game::UI::Button;

namespace {

class TutorialGLTest : public PlayGLTest {
protected:
    Tutorial* tutorial = nullptr; // owned by the application once pushed

    void startTutorial()
    {
        tutorial = new Tutorial(seams());
        push(tutorial);
    }
    AppEvent next() const
    {
        const Button& button = *tutorial->getNextButton();
        return press(button.position.x + button.size.width / 2, button.position.y + button.size.height / 2);
    }
    const std::string& shown() const { return tutorial->getText().text; }
};

} // namespace

TEST_F(TutorialGLTest, StartsAGameOfSevenBySevenWithEveryRuleOffAndNextInTheSideBar)
{
    Game::setRules(255);
    startTutorial();
    EXPECT_EQ("tutorial", tutorial->getName());
    EXPECT_FALSE(tutorial->isOverlay());
    EXPECT_EQ(0, Game::getRules());
    EXPECT_EQ(7, tutorial->getLevel().getWidth());
    EXPECT_EQ(7, tutorial->getLevel().getHeight());
    EXPECT_NEAR(666.0f, tutorial->getLevel().resources, 1e-3f);
    EXPECT_EQ(100.0f, tutorial->getPlayerBase()->health);
    EXPECT_EQ(Game::Turret::SPAWNER, buildingAt(6, 6)->getType());

    const Game::UI::Window& bar = *tutorial->getSideBar();
    ASSERT_EQ(7u, bar.children.size());
    const Button* nextButton = tutorial->getNextButton();
    EXPECT_EQ(nextButton, bar.children[6]);
    EXPECT_EQ(8, nextButton->position.x);
    EXPECT_EQ(704, nextButton->position.y);
    ASSERT_NE(nullptr, nextButton->look.frame);
    EXPECT_EQ(nextButton->look.frame->image->getWidth(), nextButton->size.width); // the picture's size
    EXPECT_EQ(nextButton->look.frame->image->getHeight(), nextButton->size.height);
    EXPECT_LE(704 + nextButton->size.height, 768);
    EXPECT_EQ(1u, nextButton->id);
    EXPECT_TRUE(nextButton->selectable);
    EXPECT_TRUE(nextButton->enabled);
    EXPECT_NE(nullptr, nextButton->look.sprite);

    EXPECT_EQ(0, tutorial->getStep());
    EXPECT_EQ("", shown());
    EXPECT_EQ(width - 128, tutorial->getText().width);
    EXPECT_EQ(height, tutorial->getText().height);
}

TEST_F(TutorialGLTest, EachClickOnNextSwitchesOnTheNextRuleAndTheNinthGreysItOut)
{
    startTutorial();
    step();
    EXPECT_EQ(1, tutorial->getStep());
    EXPECT_EQ(Game::TutorialTexts[0], shown());
    EXPECT_EQ(0, Game::getRules());
    for (int k = 1; k <= 8; ++k) {
        step({ next() });
        EXPECT_EQ(Game::TutorialTexts[k], shown()) << k;
        EXPECT_EQ((1 << k) - 1, Game::getRules()) << k;
        EXPECT_TRUE(tutorial->getNextButton()->enabled) << k;
        // The click went to the side bar, not to the board behind it.
        EXPECT_EQ(TowerDefense::NONE, tutorial->getMode()) << k;
    }
    step({ next() });
    EXPECT_EQ(Game::TutorialTexts[9], shown());
    EXPECT_EQ(255, Game::getRules());
    EXPECT_FALSE(tutorial->getNextButton()->enabled);
    EXPECT_EQ(Tutorial::LAST_STEP, tutorial->getStep());
    EXPECT_EQ(9u, sounds.size());

    // Grey, it still takes the click with its sound and changes nothing.
    Game::setRules(1);
    step({ next() });
    EXPECT_EQ(10u, sounds.size());
    EXPECT_EQ(Tutorial::LAST_STEP, tutorial->getStep());
    EXPECT_EQ(Game::TutorialTexts[9], shown());
    EXPECT_EQ(1, Game::getRules());
}

TEST_F(TutorialGLTest, ANextClickInTheFirstStepShowsTheControlsOnly)
{
    startTutorial();
    step({ next() });
    EXPECT_EQ(1, tutorial->getStep());
    EXPECT_EQ(Game::TutorialTexts[0], shown());
    EXPECT_EQ(0, Game::getRules());
    step();
    EXPECT_EQ(1, tutorial->getStep());
}

TEST_F(TutorialGLTest, NextStaysEnabledAfterTheGameHasEnded)
{
    startTutorial();
    step();
    tutorial->getPlayerBase()->health = 0.0f;
    step();
    ASSERT_EQ(TowerDefense::LOST, tutorial->getResult());
    step();
    for (int i = 0; i < TowerDefense::SIDE_BUTTON_COUNT; ++i)
        EXPECT_FALSE(tutorial->getButton(static_cast<TowerDefense::SideButton>(i))->enabled) << i;
    EXPECT_TRUE(tutorial->getNextButton()->enabled);
    step({ next() });
    EXPECT_EQ(Game::TutorialTexts[1], shown());
    EXPECT_EQ(1, Game::getRules());
}

TEST_F(TutorialGLTest, TheTextStandsRightOfTheSideBarFromTheTop)
{
    startTutorial();
    step();
    tutorial->render(0.0f);
    // Some glyph of the first lines lies in the box, none left of it but the
    // side bar's own pixels.
    bool glyph = false;
    for (int y = 0; y < 24 && !glyph; ++y) {
        for (int x = 128; x < 128 + 200 && !glyph; ++x)
            glyph = interfacePixel(x, y).a != 0;
    }
    EXPECT_TRUE(glyph);
}
