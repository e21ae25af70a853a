// The help's navigation without a window: the back rule on every page, where
// each button leads, which id of an action word wins, and the buttons each
// page places.
#include "game/state/help.h"

#include "game/state/helptexts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using Game::State::Help;

using Button = Help::PageButton;

TEST(HelpTest, TheBackRuleLeavesFromTheContentsAndClimbsOneLevelElsewhere)
{
    const int expected[Game::HELP_PAGE_COUNT] = {
        Help::LEAVE,
        0,
        0,
        2,
        2,
        2,
        2,
        2,
        2,
        0,
        0,
    };
    for (int page = 0; page < Game::HELP_PAGE_COUNT; ++page)
        EXPECT_EQ(expected[page], Help::backTarget(page)) << page;
    // No caller builds another page; should one appear, going back leaves.
    EXPECT_EQ(Help::LEAVE, Help::backTarget(11));
    EXPECT_EQ(Help::LEAVE, Help::backTarget(-1));
}

TEST(HelpTest, EachButtonLeadsToItsPageAndBackAgain)
{
    // The contents lead to the basics, the buildings, the enemies and the
    // rules; each building leads to the page that opens with its name.
    const std::map<int, int> contents { { 34, 1 }, { 35, 2 }, { 42, 9 }, { Game::TEXT_GAME_RULES, 10 } };
    for (const Button& button : Help::pageButtons(Help::PAGE_CONTENTS)) {
        if (button.id == Help::ID_BACK)
            continue;
        EXPECT_EQ(contents.at(button.caption), Help::pageOfId(button.id)) << button.id;
    }
    for (const Button& button : Help::pageButtons(Help::PAGE_BUILDINGS)) {
        if (button.id == Help::ID_BACK)
            continue;
        const std::string& text = Game::HelpPages[Help::pageOfId(button.id)];
        EXPECT_EQ(0u, text.find(Help::caption(button.caption) + ", ")) << button.id;
    }

    // Every page but the contents is reached by exactly one button, and
    // going back from it returns to the page that button is on.
    std::set<int> reached;
    for (int page = 0; page < Game::HELP_PAGE_COUNT; ++page) {
        for (const Button& button : Help::pageButtons(page)) {
            if (button.id == Help::ID_BACK)
                continue;
            const int target = Help::pageOfId(button.id);
            EXPECT_TRUE(reached.insert(target).second) << target;
            EXPECT_EQ(page, Help::backTarget(target)) << button.id;
        }
    }
    EXPECT_EQ((std::set<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }), reached);

    // No button but the back button has id 1, and none has several bits.
    for (uint32_t id : { 1u, 6u, 2048u, 0u })
        EXPECT_EQ(Help::STAY, Help::pageOfId(id)) << id;
}

TEST(HelpTest, TheLowestIdOfTheActionWordDecidesAndBackGoesFirst)
{
    const struct {
        int page;
        uint32_t actions;
        int next;
    } cases[] = {
        { 0, 0, Help::STAY },
        { 0, 1, Help::LEAVE },
        { 5, 1, 2 },
        { 9, 1, 0 },
        { 0, 1 | 4 | 1024, Help::LEAVE },
        { 2, 1 | 8, 0 },
        { 0, 4 | 512, 2 },
        { 2, 256 | 16, 4 },
        { 0, 1024, 10 },
        { 0, 2048 | 0x80000000u, Help::STAY },
        { 0, 2048 | 512, 9 },
        { 11, 1, Help::LEAVE },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.next, Help::nextPage(c.page, c.actions)) << c.page << " " << c.actions;
}

TEST(HelpTest, EveryPageStartsWithTheBackButtonAndOnlyTheTwoListsHaveMore)
{
    const Button back { Game::TEXT_BACK, 1, 64 };
    const std::vector<Button> contents {
        back,
        { 34, 2, 128 },
        { 35, 4, 160 },
        { 42, 512, 192 },
        { Game::TEXT_GAME_RULES, 1024, 224 },
    };
    const std::vector<Button> buildings {
        back,
        { 36, 8, 128 },
        { 37, 16, 160 },
        { 38, 32, 192 },
        { 39, 64, 224 },
        { 40, 128, 256 },
        { 41, 256, 288 },
    };
    EXPECT_EQ(contents, Help::pageButtons(0));
    EXPECT_EQ(buildings, Help::pageButtons(2));
    for (int page : { 1, 3, 4, 5, 6, 7, 8, 9, 10, 11 })
        EXPECT_EQ(std::vector<Button> { back }, Help::pageButtons(page)) << page;
}

TEST(HelpTest, CaptionsComeFromTheSharedTableBelow34AndFromTheHelpsOwnFrom34On)
{
    EXPECT_EQ("Powr\363t", Help::caption(Game::TEXT_BACK));
    EXPECT_EQ("Zasady gry", Help::caption(Game::TEXT_GAME_RULES));
    EXPECT_EQ("Podstawy", Help::caption(34));
    EXPECT_EQ("Czaszka kr\363lika na kiju", Help::caption(36));
    EXPECT_EQ("Wrogowie", Help::caption(42));
    EXPECT_EQ("", Help::caption(43));
    EXPECT_EQ("", Help::caption(-1));
}

TEST(HelpTest, ThePageTextsBoxLeavesSixteenPixelsAtEachSideAndNinetySixAtTheTop)
{
    const Game::UI::Size box = Help::textBox(1024, 768);
    EXPECT_EQ(992, box.width);
    EXPECT_EQ(672, box.height);
}
