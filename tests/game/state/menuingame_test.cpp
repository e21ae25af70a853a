// The in-game menu's dispatch: what an action word asks for in each of its
// windows, by the priority of its ids.
#include "game/state/menuingame.h"

#include <gtest/gtest.h>

using Game::State::MenuIngame;

TEST(MenuIngameRules, EachWindowActsOnTheFirstIdOfItsOrder)
{
    using A = MenuIngame::Action;
    const auto MAIN = MenuIngame::MAIN_WINDOW;
    const auto RULES = MenuIngame::RULES_WINDOW;
    struct Case {
        MenuIngame::WindowKind window;
        uint32_t flags;
        A action;
    };
    const Case cases[] = {
        { MAIN, 0, A::NONE }, { MAIN, 1, A::BACK_TO_GAME }, { MAIN, 256, A::BACK_TO_GAME }, // Esc
        { MAIN, 2, A::OPEN_HELP }, { MAIN, 4, A::OPEN_RULES }, { MAIN, 8, A::BACK_TO_MENU },
        { MAIN, 16, A::QUIT }, { MAIN, 2 | 4 | 8 | 16, A::OPEN_HELP }, { MAIN, 256 | 16, A::BACK_TO_GAME },
        { MAIN, 8 | 16, A::BACK_TO_MENU }, { MAIN, 32 | 64 | 128, A::NONE }, // no button has these
        { RULES, 0, A::NONE }, { RULES, 1, A::APPLY_AND_BACK_TO_GAME },
        { RULES, 256, A::APPLY_AND_SHOW_MAIN }, // "Powrót" or Esc
        { RULES, 256 | 1, A::APPLY_AND_SHOW_MAIN },
        { RULES, 2 | 4 | 8 | 16, A::NONE }, // the main window's ids mean nothing here
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.action, MenuIngame::actionOf(c.window, c.flags)) << c.window << " " << c.flags;
}
