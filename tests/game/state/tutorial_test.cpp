// The tutorial's step machine: what each step shows, switches on and does
// to the Next button.
#include "game/state/tutorial.h"

#include <gtest/gtest.h>

using Game::State::Tutorial;

TEST(TutorialSteps, EachStepShowsOneTextAndSwitchesOnTheNextBit)
{
    struct Case {
        int step;
        int text;
        int rule;
        bool nextEnabled;
    };
    // Step 0 shows no text (-1) and adds no rule; a step k from 2 to 9 shows text k-1 and adds bit
    // 1 << (k-2), so step 4 shows text 3 and adds 4; steps 10 and 11 alike keep text 9 with Next
    // off.
    const Case cases[] = {
        { 0, -1, 0, true }, // before the first update
        { 1, 0, 0, true },
        { 2, 1, 1, true },
        { 3, 2, 2, true },
        { 4, 3, 4, true },
        { 5, 4, 8, true },
        { 6, 5, 16, true },
        { 7, 6, 32, true },
        { 8, 7, 64, true },
        { 9, 8, 128, true },
        { 10, 9, 0, false },
        { 11, 9, 0, false },
    };
    for (const Case& c : cases) {
        const Tutorial::Step step = Tutorial::stepOf(c.step);
        EXPECT_EQ(c.text, step.text) << c.step;
        EXPECT_EQ(c.rule, step.rule) << c.step;
        EXPECT_EQ(c.nextEnabled, step.nextEnabled) << c.step;
    }
}

TEST(TutorialSteps, TheRulesAddUpToAllEightByTheLastStep)
{
    int mask = 0;
    for (int step = 1; step <= Tutorial::LAST_STEP; ++step) {
        mask |= Tutorial::stepOf(step).rule;
        // After step s the mask holds bits 0 to s-2: step 4 gives 1|2|4 = 7, which is (1 << 3) -
        // 1.
        if (step >= 2 && step <= 9) {
            EXPECT_EQ((1 << (step - 1)) - 1, mask) << step;
        }
    }
    EXPECT_EQ(255, mask);
}
