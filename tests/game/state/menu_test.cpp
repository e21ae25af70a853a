// The main menu's pure rules: what an action word asks for in each window by
// the priority of its ids, the presets and the game of own rules.
#include "game/state/menu.h"

#include <gtest/gtest.h>

using Game::State::Menu;

// Checks Menu::actionOf on a table of windows and flag words. Within each window the lower id wins
// when several are set, and Esc (32) comes last: 32 | 8 gives OPEN_HELP and 2 | 1 gives
// SHOW_NEW_GAME. Ids that belong to another window give NONE.
TEST(MenuRules, EachWindowActsOnTheFirstIdOfItsOrder)
{
    using A = Menu::Action;
    const auto MAIN = Menu::MAIN_WINDOW;
    const auto NEW_GAME = Menu::NEW_GAME_WINDOW;
    const auto OWN = Menu::OWN_RULES_WINDOW;
    const auto OPTIONS = Menu::OPTIONS_WINDOW;
    // One row is a window, the action word sent to it, and the action expected back.
    struct Case {
        Menu::WindowKind window;
        uint32_t flags;
        A action;
    };
    const Case cases[] = {
        { MAIN, 0, A::NONE },
        { MAIN, 1, A::SHOW_NEW_GAME },
        { MAIN, 2, A::START_TUTORIAL },
        { MAIN, 4, A::SHOW_OPTIONS },
        { MAIN, 8, A::OPEN_HELP },
        { MAIN, 16, A::QUIT },
        { MAIN, 32, A::QUIT }, // Esc
        { MAIN, 32 | 8, A::OPEN_HELP }, // Esc is tested last
        { MAIN, 2 | 1, A::SHOW_NEW_GAME },
        { MAIN, 256 | 4096 | 65536, A::NONE }, // the other windows' ids
        { NEW_GAME, 256, A::START_SANDBOX },
        { NEW_GAME, 512, A::START_EASY },
        { NEW_GAME, 1024, A::START_MEDIUM },
        { NEW_GAME, 2048, A::START_HARD },
        { NEW_GAME, 4096, A::SHOW_OWN_RULES },
        { NEW_GAME, 32, A::SHOW_MAIN },
        { NEW_GAME, 32 | 512, A::START_EASY }, // Esc and a preset in one step
        { NEW_GAME, 2048 | 256, A::START_SANDBOX },
        { NEW_GAME, 4096 | 1024, A::START_MEDIUM },
        { NEW_GAME, 1 | 2 | 8 | 16 | 65536, A::NONE },
        { OWN, 65536, A::START_OWN_RULES },
        { OWN, 32, A::SHOW_NEW_GAME },
        { OWN, 32 | 65536, A::START_OWN_RULES },
        { OWN, 1 | 256 | 4096, A::NONE },
        { OPTIONS, 32, A::SHOW_MAIN },
        { OPTIONS, 1 | 16 | 65536, A::NONE },
    };
    // Streaming the window and the flags names the failing row.
    for (const Case& c : cases)
        EXPECT_EQ(c.action, Menu::actionOf(c.window, c.flags)) << c.window << " " << c.flags;
}

TEST(MenuRules, ThePresetsSetTheirMaskResourcesHealthAndBoard)
{
    using A = Menu::Action;
    struct Case {
        A action;
        int rules;
        float resources;
        float baseHp;
        int board;
    };
    // Hard's mask 255 & ~32 is 223, every one of the eight bits except 32. Easy and medium share
    // mask 63 and resources, and differ only in base health and board size.
    const Case cases[] = {
        { A::START_SANDBOX, 2 | 16 | 32, 9001.0f, 1.0f, 20 },
        { A::START_EASY, 63, 6.66f, 7.0f, 7 },
        { A::START_MEDIUM, 63, 6.66f, 6.0f, 14 },
        { A::START_HARD, 255 & ~32, 6.66f, 5.0f, 20 },
    };
    for (const Case& c : cases) {
        const Menu::Preset* preset = Menu::presetOf(c.action);
        // ASSERT stops this test before a null preset is dereferenced.
        ASSERT_NE(nullptr, preset) << static_cast<int>(c.action);
        EXPECT_EQ(c.rules, preset->rules);
        EXPECT_EQ(c.resources, preset->resources);
        EXPECT_EQ(c.baseHp, preset->baseHp);
        // Every preset board is square, so one field is checked against both width and height.
        EXPECT_EQ(c.board, preset->width);
        EXPECT_EQ(c.board, preset->height);
    }
    // Actions that start no preset game map to null.
    for (A other : { A::NONE, A::SHOW_OWN_RULES, A::START_TUTORIAL, A::START_OWN_RULES, A::QUIT })
        EXPECT_EQ(nullptr, Menu::presetOf(other)) << static_cast<int>(other);
}

TEST(MenuRules, OwnRulesStartWithTheCheckedBitsOnTheChosenBoard)
{
    // With no box checked the mask is 0, and the preset takes resources 6.66 and base health 5.
    const bool none[8] = {};
    const Menu::Preset empty = Menu::ownRules(none, 7, 7);
    EXPECT_EQ(0, empty.rules);
    EXPECT_EQ(6.66f, empty.resources);
    EXPECT_EQ(5.0f, empty.baseHp);
    EXPECT_EQ(7, empty.width);
    EXPECT_EQ(7, empty.height);

    const bool some[8] = { true, false, false, true, false, false, false, true };
    const Menu::Preset chosen = Menu::ownRules(some, 4, 20);
    // Box k adds bit 1 << k, so boxes 0, 3 and 7 give 1 | 8 | 128 = 137. Width and height are
    // passed through separately, so the board need not be square.
    EXPECT_EQ(1 | 8 | 128, chosen.rules);
    EXPECT_EQ(4, chosen.width);
    EXPECT_EQ(20, chosen.height);
}
