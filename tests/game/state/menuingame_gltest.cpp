// The in-game menu over a real play state: its two windows, the rules
// window applying its boxes on either way out, the ways back to the game,
// to the help, to the main menu and out of the program, and the
// half-transparent cover over the frozen game.
#include "game/state/menuingame.h"

#include "playgltest.h"

#include "game/state/texts.h"
#include "game/ui/checkbutton.h"
#include "support/logcapture.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using Game::FieldPos;
using Game::State::MenuIngame;
using Game::UI::Button;
using Game::UI::CheckButton;

namespace {

class MenuIngameGLTest : public PlayGLTest {
protected:
    MenuIngame* menu = nullptr; // owned by the application once pushed

    // A game with the menu pushed over it, as Esc does.
    void open()
    {
        start();
        menu = new MenuIngame([this](const std::string& file, int) { sounds.push_back(file); });
        ASSERT_TRUE(application.pushState(menu));
    }
    void menuStep(std::initializer_list<AppEvent> events)
    {
        for (const AppEvent& event : events)
            application.sendEvent(event);
        menu->update(0.016f);
    }
    // A left click on the middle of the widget at that y.
    AppEvent at(int y) const { return press(width / 2, y + 16); }
    std::vector<bool> boxes() const
    {
        std::vector<bool> checked;
        for (int k = 0; k < 8; ++k)
            checked.push_back(
                dynamic_cast<const CheckButton*>(menu->getWindow(MenuIngame::RULES_WINDOW)->children[k])
                    ->checked);
        return checked;
    }
    // Runs the main loop on a clock that moves 10 ms a reading.
    void runLoop()
    {
        uint32_t now = 0;
        application.setClock([&now] { return now += 10; });
        application.run();
        application.setClock(nullptr);
    }
};

} // namespace

TEST_F(MenuIngameGLTest, BothWindowsHoldTheirWidgetsAtTheirPlaces)
{
    Game::setRules(1 | 4 | 32 | 128);
    MenuIngame built;
    EXPECT_TRUE(built.isOverlay());
    EXPECT_EQ("menu_ingame", built.getName());
    EXPECT_EQ(MenuIngame::MAIN_WINDOW, built.getCurrent());
    const int x = (width - 640) / 2;

    const Game::UI::Window& main = *built.getWindow(MenuIngame::MAIN_WINDOW);
    EXPECT_EQ(width, main.size.width);
    EXPECT_EQ(height, main.size.height);
    EXPECT_EQ(nullptr, main.background.sprite);
    const int mainLabels[] = { 30, 9, 31, 32, 33 };
    const uint32_t mainIds[] = { 1, 2, 4, 8, 16 };
    const int mainY[] = { 64, 96, 128, 192, 224 };
    ASSERT_EQ(5u, main.children.size());
    for (int i = 0; i < 5; ++i) {
        const auto& b = dynamic_cast<const Button&>(*main.children[i]);
        EXPECT_EQ(x, b.position.x) << i;
        EXPECT_EQ(mainY[i], b.position.y) << i;
        EXPECT_EQ(640, b.size.width) << i;
        EXPECT_EQ(32, b.size.height) << i;
        EXPECT_EQ(mainIds[i], b.id) << i;
        EXPECT_EQ(Game::Texts[mainLabels[i]], b.label.text) << i;
        EXPECT_TRUE(b.selectable) << i;
    }

    const Game::UI::Window& rules = *built.getWindow(MenuIngame::RULES_WINDOW);
    ASSERT_EQ(10u, rules.children.size());
    for (int k = 0; k < 8; ++k) {
        const auto& box = dynamic_cast<const CheckButton&>(*rules.children[k]);
        EXPECT_EQ(x, box.position.x) << k;
        EXPECT_EQ(64 + 32 * k, box.position.y) << k;
        EXPECT_EQ(640, box.size.width) << k;
        EXPECT_EQ(Game::Texts[18 + k], box.label.text) << k;
        EXPECT_EQ(Game::hasRule(1 << k), box.checked) << k;
    }
    const auto& backToGame = dynamic_cast<const Button&>(*rules.children[8]);
    const auto& back = dynamic_cast<const Button&>(*rules.children[9]);
    EXPECT_EQ(352, backToGame.position.y);
    EXPECT_EQ(1u, backToGame.id);
    EXPECT_EQ(Game::Texts[30], backToGame.label.text);
    EXPECT_EQ(416, back.position.y);
    EXPECT_EQ(256u, back.id);
    EXPECT_EQ(Game::Texts[16], back.label.text);
}

TEST_F(MenuIngameGLTest, TheRulesWindowShowsTheMaskAndAppliesItsBoxesOnEitherWayOut)
{
    Game::setRules(1 | 4);
    open();
    menuStep({ at(128) }); // "Zasady gry"
    EXPECT_EQ(MenuIngame::RULES_WINDOW, menu->getCurrent());
    EXPECT_EQ((std::vector<bool> { true, false, true, false, false, false, false, false }), boxes());

    // Esc applies the boxes and goes back to the main window.
    menuStep({ at(64), { AppEvent::KEY_DOWN, SDLK_ESCAPE, 0, 0 } });
    EXPECT_EQ(4, Game::getRules());
    EXPECT_EQ(MenuIngame::MAIN_WINDOW, menu->getCurrent());
    EXPECT_EQ(0, application.getPendingPops());

    // Opened again it shows the mask as it is now; "Powrót do gry" applies
    // and leaves.
    Game::addRules(64);
    menuStep({ at(128) });
    EXPECT_EQ((std::vector<bool> { false, false, true, false, false, false, true, false }), boxes());
    menuStep({ at(160), press(5, 5), at(352) });
    EXPECT_EQ(4 | 8 | 64, Game::getRules());
    EXPECT_EQ(1, application.getPendingPops());
    // Every click on a widget sounds, a check box too; one beside them not.
    EXPECT_EQ(5u, sounds.size());
}

TEST_F(MenuIngameGLTest, TheMainWindowLeadsBackToTheGameOrIntoTheHelp)
{
    struct Case {
        AppEvent event;
        int pops;
        size_t states;
    };
    const Case cases[] = {
        { { AppEvent::KEY_DOWN, SDLK_ESCAPE, 0, 0 }, 1, 2 },
        { press(0, 0), 0, 2 }, // on no widget
        { press(0, 0, SDL_BUTTON_RIGHT), 0, 2 },
    };
    for (const Case& c : cases) {
        open();
        menuStep({ c.event });
        EXPECT_EQ(c.pops, application.getPendingPops()) << c.event.type;
        EXPECT_EQ(c.states, application.getStateCount()) << c.event.type;
        application.clear();
    }
    EXPECT_TRUE(sounds.empty());

    open();
    menuStep({ at(64) }); // "Powrót do gry"
    EXPECT_EQ(1, application.getPendingPops());
    application.clear();

    open();
    menuStep({ at(96) }); // "Pomoc"
    EXPECT_EQ(3u, application.getStateCount());
    EXPECT_EQ(0, application.getPendingPops());
    EXPECT_EQ(2u, sounds.size());
    // The menu is paused below the help: nothing reaches it.
    application.sendEvent({ AppEvent::KEY_DOWN, SDLK_ESCAPE, 0, 0 });
    EXPECT_TRUE(menu->events.empty());
}

TEST_F(MenuIngameGLTest, BackToTheMenuPopsTheMenuAndTheGameWithoutResumingTheGame)
{
    open();
    LogCapture log;
    application.sendEvent(at(192)); // "Powrót do menu"
    runLoop();
    EXPECT_EQ(0u, application.getStateCount());
    EXPECT_TRUE(log.has(
        "INFO: Application.popState: Zdejmowanie stanu \"menu_ingame\" ze stosu (aktualnie 2 stanow)"));
    EXPECT_TRUE(
        log.has("INFO: Application.popState: Zdejmowanie stanu \"game\" ze stosu (aktualnie 1 stanow)"));
    EXPECT_FALSE(log.has("INFO: Application.popState: Wznawianie poprzedniego stanu, \"game\"..."));
}

TEST_F(MenuIngameGLTest, QuitEndsTheMainLoopWithTheStatesInPlace)
{
    open();
    LogCapture log;
    application.sendEvent(at(224)); // "Zamknij program"
    runLoop();
    EXPECT_FALSE(application.isRunning());
    EXPECT_EQ(2u, application.getStateCount());
    EXPECT_TRUE(log.has("WARN: Application.run: Opuszczono petle glowna"));
}

TEST_F(MenuIngameGLTest, TheFrozenGameShowsAtHalfBrightnessUnderTheMenu)
{
    Engine::Render::Render* render = Engine::Render::Render::getInstance();
    start();
    step();
    // A point of the board right of the side bar and below the menu's widgets.
    const Game::UI::Point p = pixelOf(FieldPos(0, 0));
    ASSERT_GT(p.y, 256 + 8);
    game->render(0.0f);
    const Rgba bar = interfacePixel(4, height - 4);
    render->present();
    const Rgba shown = windowPixel(p.x, p.y);
    ASSERT_GT(shown.r + shown.g + shown.b, 60);

    menu = new MenuIngame();
    ASSERT_TRUE(application.pushState(menu));
    game->render(0.0f);
    menu->render(0.0f);
    const Rgba cover = interfacePixel(p.x, p.y);
    EXPECT_EQ(0, cover.r + cover.g + cover.b);
    EXPECT_NEAR(128, cover.a, 1);
    const Rgba darkBar = interfacePixel(4, height - 4);
    EXPECT_NEAR(bar.r / 2, darkBar.r, 1);
    EXPECT_NEAR(bar.g / 2, darkBar.g, 1);
    EXPECT_NEAR(bar.b / 2, darkBar.b, 1);
    EXPECT_EQ(255, darkBar.a);
    render->present();
    const Rgba dark = windowPixel(p.x, p.y);
    EXPECT_NEAR(shown.r / 2, dark.r, 2);
    EXPECT_NEAR(shown.g / 2, dark.g, 2);
    EXPECT_NEAR(shown.b / 2, dark.b, 2);
}
