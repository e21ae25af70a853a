// The main menu driven through a real application: its four windows and
// their widgets, Esc in each window, the presets and own rules pushing a play
// state with their values and mask, the selectors' limits, the click sound,
// the windows rebuilt on every resume (in the real main loop, scripted from
// its present hook), the background centred at the top and one that has
// gone by the time of a resume.
#include "game/state/menu.h"

#include "playgltest.h"

#include "engine/graphics/imagemanager.h"
#include "game/state/texts.h"
#include "game/state/tutorial.h"
#include "game/turret.h"
#include "game/ui/checkbutton.h"
#include "game/ui/valueselector.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

using Game::State::Menu;
using Game::State::Tutorial;
using Game::UI::Button;
using Game::UI::CheckButton;
using Game::UI::ValueSelector;
using Game::UI::Window;

namespace {

class MenuGLTest : public PlayGLTest {
protected:
    Menu* menu = nullptr; // owned by the application once pushed
    Tutorial* tutorial = nullptr; // the last one the menu made
    std::vector<Menu::Preset> started; // every game the menu made, in order

    Menu::Seams menuSeams()
    {
        Menu::Seams menuSeams;
        menuSeams.sounds = [this](const std::string& file, int) { sounds.push_back(file); };
        menuSeams.makeGame = [this](const Menu::Preset& preset) {
            started.push_back(preset);
            game = new TowerDefense(preset.resources, preset.baseHp, preset.width, preset.height, seams());
            return game;
        };
        menuSeams.makeTutorial = [this] {
            tutorial = new Tutorial(seams());
            return tutorial;
        };
        return menuSeams;
    }
    void open()
    {
        menu = new Menu(menuSeams());
        ASSERT_TRUE(application.pushState(menu));
    }
    void menuStep(std::initializer_list<AppEvent> events = {})
    {
        for (const AppEvent& event : events)
            application.sendEvent(event);
        menu->update(0.016f);
    }
    // A left click on the middle of the widget at that y.
    AppEvent at(int y) const { return press(width / 2, y + 16); }
    static AppEvent centreClick(const Game::UI::Panel& widget)
    {
        return press(widget.position.x + widget.size.width / 2, widget.position.y + widget.size.height / 2);
    }
    static AppEvent esc() { return key(SDLK_ESCAPE); }
    const Window& window(Menu::WindowKind which) const { return *menu->getWindow(which); }
    std::vector<bool> ruleBoxes() const
    {
        std::vector<bool> checked;
        for (int k = 0; k < 8; ++k)
            checked.push_back(
                dynamic_cast<const CheckButton&>(*window(Menu::OWN_RULES_WINDOW).children[k]).checked);
        return checked;
    }
    const ValueSelector& selector(int index) const
    {
        return dynamic_cast<const ValueSelector&>(*window(Menu::OWN_RULES_WINDOW).children[8 + index]);
    }

    // Runs the real main loop and carries out one entry of the script after
    // each drawn frame, so that each entry's events meet exactly one update
    // step (the clock moves 4 ms a reading, 16 ms a frame; the first frame
    // has no step); the loop is left after the last entry.
    void runScript(std::vector<std::function<void()>> script)
    {
        uint32_t now = 0;
        size_t frame = 0;
        application.setClock([&now] { return now += 4; });
        application.setPresentHook([&] {
            Engine::Render::Render::getInstance()->present();
            if (frame < script.size())
                script[frame]();
            if (++frame > script.size())
                application.quit();
        });
        application.run();
        application.setClock(nullptr);
        application.setPresentHook(nullptr);
    }

    struct Placed {
        int label;
        uint32_t id;
        int y;
    };
    void expectButtons(const Window& shown, size_t first, const std::vector<Placed>& expected) const
    {
        ASSERT_LE(first + expected.size(), shown.children.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const auto& b = dynamic_cast<const Button&>(*shown.children[first + i]);
            expectPlaced(b, expected[i].y);
            EXPECT_EQ(expected[i].id, b.id) << i;
            EXPECT_EQ(Game::Texts[expected[i].label], b.label.text) << i;
        }
    }
    void expectPlaced(const Game::UI::Panel& widget, int y) const
    {
        EXPECT_EQ((width - 640) / 2, widget.position.x) << y;
        EXPECT_EQ(y, widget.position.y);
        EXPECT_EQ(640, widget.size.width) << y;
        EXPECT_EQ(32, widget.size.height) << y;
        EXPECT_TRUE(widget.selectable) << y;
    }
};

} // namespace

TEST_F(MenuGLTest, FourWindowsHoldEveryWidgetAtItsPlace)
{
    Game::setRules(2 | 8 | 64);
    open();
    EXPECT_EQ("menu", menu->getName());
    EXPECT_FALSE(menu->isOverlay());
    EXPECT_EQ(Menu::MAIN_WINDOW, menu->getCurrent());
    ASSERT_TRUE(menu->getBackground());
    for (int k = 0; k < Menu::WINDOW_COUNT; ++k) {
        const Window& shown = window(static_cast<Menu::WindowKind>(k));
        EXPECT_EQ(0, shown.position.x);
        EXPECT_EQ(width, shown.size.width);
        EXPECT_EQ(height, shown.size.height);
        EXPECT_EQ(nullptr, shown.background.sprite);
    }

    // Four buttons with a gap at 160; the options button is made but has no
    // place in the window.
    const Window& main = window(Menu::MAIN_WINDOW);
    ASSERT_EQ(4u, main.children.size());
    expectButtons(main, 0, { { 6, 1, 64 }, { 7, 2, 96 }, { 9, 8, 128 }, { 10, 16, 192 } });
    ASSERT_NE(nullptr, menu->getOptionsButton());
    EXPECT_EQ(4u, menu->getOptionsButton()->id);
    EXPECT_EQ(Game::Texts[8], menu->getOptionsButton()->label.text);

    const Window& newGame = window(Menu::NEW_GAME_WINDOW);
    ASSERT_EQ(6u, newGame.children.size());
    expectButtons(newGame, 0,
        { { 11, 256, 64 }, { 12, 512, 96 }, { 13, 1024, 128 }, { 14, 2048, 160 }, { 15, 4096, 192 },
            { 16, 32, 256 } });

    const Window& own = window(Menu::OWN_RULES_WINDOW);
    ASSERT_EQ(12u, own.children.size());
    for (int k = 0; k < 8; ++k) {
        const auto& box = dynamic_cast<const CheckButton&>(*own.children[k]);
        expectPlaced(box, 64 + 32 * k);
        EXPECT_EQ(Game::Texts[18 + k], box.label.text) << k;
    }
    EXPECT_EQ((std::vector<bool> { false, true, false, true, false, false, true, false }), ruleBoxes());
    for (int i = 0; i < 2; ++i) {
        const ValueSelector& size = selector(i);
        expectPlaced(size, 320 + 32 * i);
        EXPECT_EQ(Game::Texts[28 + i], size.label);
        EXPECT_EQ(7, size.value);
        EXPECT_EQ(4, size.minimum);
        EXPECT_EQ(20, size.maximum);
    }
    expectButtons(own, 10, { { 17, 65536, 416 }, { 16, 32, 480 } });

    const Window& options = window(Menu::OPTIONS_WINDOW);
    ASSERT_EQ(3u, options.children.size());
    for (int i = 0; i < 2; ++i) {
        const auto& box = dynamic_cast<const CheckButton&>(*options.children[i]);
        expectPlaced(box, 64 + 32 * i);
        EXPECT_EQ(Game::Texts[26 + i], box.label.text);
        EXPECT_TRUE(box.checked); // the sound player's switches start on
    }
    expectButtons(options, 2, { { 16, 32, 160 } });
}

TEST_F(MenuGLTest, EscGoesBackOneWindowAndLeavesTheProgramFromTheMainWindow)
{
    open();
    menuStep({ at(64) }); // "Nowa gra"
    EXPECT_EQ(Menu::NEW_GAME_WINDOW, menu->getCurrent());
    menuStep({ esc() });
    EXPECT_EQ(Menu::MAIN_WINDOW, menu->getCurrent());

    menuStep({ at(64) });
    menuStep({ at(192) }); // "Własne zasady"
    EXPECT_EQ(Menu::OWN_RULES_WINDOW, menu->getCurrent());
    menuStep({ esc() });
    EXPECT_EQ(Menu::NEW_GAME_WINDOW, menu->getCurrent());
    menuStep({ at(256) }); // "Powrót"
    EXPECT_EQ(Menu::MAIN_WINDOW, menu->getCurrent());
    EXPECT_EQ(4u, sounds.size()); // the clicks; Esc plays nothing

    LogCapture log;
    application.sendEvent(esc());
    runScript({});
    EXPECT_FALSE(application.isRunning());
    EXPECT_EQ(1u, application.getStateCount());
    EXPECT_TRUE(log.has("WARN: Application.run: Opuszczono petle glowna"));
}

TEST_F(MenuGLTest, AStepsHoverIsDrawnUntilTheNextAndAWindowShownAgainShowsNoOldMarks)
{
    open();
    const Game::UI::Panel& newGame = *window(Menu::MAIN_WINDOW).children.at(0);
    const int row = newGame.position.y + newGame.size.height / 2;
    // The row of "Nowa gra" in a frame drawn with no step before it.
    auto frame = [&] {
        menu->render(0.0f);
        std::vector<Rgba> shown;
        for (int x = newGame.position.x; x < newGame.position.x + newGame.size.width; ++x)
            shown.push_back(interfacePixel(x, row));
        Engine::Render::Render::getInstance()->present();
        return shown;
    };
    const int free = newGame.position.x / 2; // left of every widget
    ASSERT_NO_FATAL_FAILURE(warpPointer(free, row));
    menuStep();
    const std::vector<Rgba> atRest = frame();

    ASSERT_NO_FATAL_FAILURE(warpPointer(width / 2, row));
    menuStep();
    const std::vector<Rgba> hovered = frame();
    EXPECT_NE(atRest, hovered);
    EXPECT_EQ(hovered, frame()) << "a frame without a step";
    EXPECT_EQ(hovered, frame()) << "a frame without a step";

    // Off to the new-game window and back with the pointer on "Powrót", where
    // the main window has nothing: "Nowa gra" shows neither the hover nor
    // the click it had when the main window was left.
    menuStep({ at(64) });
    ASSERT_EQ(Menu::NEW_GAME_WINDOW, menu->getCurrent());
    ASSERT_NO_FATAL_FAILURE(warpPointer(width / 2, 256 + 16));
    menuStep({ at(256) });
    ASSERT_EQ(Menu::MAIN_WINDOW, menu->getCurrent());
    EXPECT_EQ(atRest, frame());

    ASSERT_NO_FATAL_FAILURE(warpPointer(free, row));
    menuStep();
    EXPECT_EQ(atRest, frame());
}

TEST_F(MenuGLTest, OnlyAClickOnAWidgetSoundsAndEveryStepEndsWithAnEmptyWord)
{
    open();
    menuStep({ at(64), at(192) }); // both offered to the main window: "Wyjście" is tested last
    EXPECT_EQ(Menu::NEW_GAME_WINDOW, menu->getCurrent());
    menuStep({ at(192) });
    ASSERT_EQ(Menu::OWN_RULES_WINDOW, menu->getCurrent());
    sounds.clear();

    // A check box and a selector set no id but take the click; the space
    // beside the widgets and a right click take nothing.
    menuStep({ at(64), at(320), press(5, 5), press(width / 2, 64 + 16, SDL_BUTTON_RIGHT) });
    EXPECT_EQ(2u, sounds.size());
    EXPECT_EQ(Game::CLICK_SOUND, sounds[0]);
    EXPECT_EQ((std::vector<bool> { true, false, false, false, false, false, false, false }), ruleBoxes());
    EXPECT_EQ(Menu::OWN_RULES_WINDOW, menu->getCurrent());
    EXPECT_EQ(1u, application.getStateCount());
}

TEST_F(MenuGLTest, APresetPushesAPlayStateWithItsValuesAndMask)
{
    struct Case {
        int y;
        int rules;
        float resources;
        float baseHp;
        int board;
    };
    const Case cases[] = {
        { 64, 2 | 16 | 32, 9001.0f, 1.0f, 20 }, // "Sandbox"
        { 96, 63, 6.66f, 7.0f, 7 }, // "Łatwy"
        { 128, 63, 6.66f, 6.0f, 14 }, // "Średni"
        { 160, 223, 6.66f, 5.0f, 20 }, // "Trudny"
    };
    for (const Case& c : cases) {
        Game::setRules(128);
        open();
        menuStep({ at(64) });
        LogCapture log;
        // Esc in the same step is tested after the presets.
        menuStep({ at(c.y), esc() });
        ASSERT_EQ(2u, application.getStateCount()) << c.y;
        EXPECT_TRUE(
            log.has("INFO: Application.pushState: Wrzucanie stanu \"game\" na stos (aktualnie 1 stanow)"));
        EXPECT_TRUE(log.has("INFO: Application.pushState: Pauzowanie poprzedniego stanu, \"menu\"..."));
        EXPECT_EQ(c.rules, Game::getRules()) << c.y;
        EXPECT_EQ(c.board, game->getLevel().getWidth()) << c.y;
        EXPECT_EQ(c.board, game->getLevel().getHeight()) << c.y;
        EXPECT_NEAR(c.resources, game->getLevel().resources, 1e-3f) << c.y;
        EXPECT_EQ(c.baseHp, game->getPlayerBase()->health) << c.y;
        // Paused below the game: no windows, no listener.
        for (int k = 0; k < Menu::WINDOW_COUNT; ++k)
            EXPECT_EQ(nullptr, menu->getWindow(static_cast<Menu::WindowKind>(k))) << k;
        EXPECT_EQ(nullptr, menu->getOptionsButton());
        application.sendEvent(esc());
        EXPECT_TRUE(menu->events.empty());
        application.clear();
    }
    EXPECT_EQ(4u, started.size());
}

TEST_F(MenuGLTest, TheTutorialAndTheHelpAreStatesOfTheirOwn)
{
    Game::setRules(255);
    open();
    menuStep({ at(96) }); // "Tutorial"
    ASSERT_EQ(2u, application.getStateCount());
    ASSERT_NE(nullptr, tutorial);
    EXPECT_EQ("tutorial", tutorial->getName());
    EXPECT_EQ(0, Game::getRules()); // the tutorial's own start, not the menu's
    EXPECT_TRUE(started.empty());
    application.clear();

    open();
    LogCapture log;
    menuStep({ at(128) }); // "Pomoc"
    EXPECT_EQ(2u, application.getStateCount());
    EXPECT_TRUE(
        log.has("INFO: Application.pushState: Wrzucanie stanu \"help\" na stos (aktualnie 1 stanow)"));
}

TEST_F(MenuGLTest, OwnRulesStartOnTheChosenBoardWithinFourToTwenty)
{
    Game::setRules(1 | 4);
    open();
    menuStep({ at(64) });
    menuStep({ at(192) });
    EXPECT_EQ((std::vector<bool> { true, false, true, false, false, false, false, false }), ruleBoxes());
    // The selectors place their buttons in their first update.
    menuStep();
    // "[-]" five times on the width, "[+]" sixteen times on the height.
    for (int i = 0; i < 5; ++i)
        menuStep({ centreClick(*selector(0).minus) });
    for (int i = 0; i < 16; ++i)
        menuStep({ centreClick(*selector(1).plus) });
    EXPECT_EQ(4, selector(0).value);
    EXPECT_EQ(20, selector(1).value);
    // One box off, one on.
    menuStep({ at(64), at(64 + 32 * 5), at(416) });
    ASSERT_EQ(2u, application.getStateCount());
    ASSERT_EQ(1u, started.size());
    EXPECT_EQ(4 | 32, Game::getRules());
    EXPECT_EQ(4, game->getLevel().getWidth());
    EXPECT_EQ(20, game->getLevel().getHeight());
    EXPECT_NEAR(6.66f, game->getLevel().resources, 1e-3f);
    EXPECT_EQ(5.0f, game->getPlayerBase()->health);
}

TEST_F(MenuGLTest, TheSecondPressOfADoubleClickNeverActsOnWhatItsFirstPressOpened)
{
    using Script = std::vector<std::function<void()>>;
    auto send = [this](const AppEvent& event) { return [this, event] { application.sendEvent(event); }; };
    // A press and its release as SDL gives them, the count its own.
    auto sdlClick = [](int x, int y, Uint8 clicks) {
        return [=] {
            SDL_Event e {};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = SDL_PRESSED;
            e.button.clicks = clicks;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
            e.type = SDL_MOUSEBUTTONUP;
            e.button.state = SDL_RELEASED;
            SDL_PushEvent(&e);
        };
    };
    // Two presses four frames apart at the same place, as a quick hand
    // gives them.
    auto doubleClick = [&](int x, int y) {
        return Script { sdlClick(x, y, 1), [] {}, [] {}, [] {}, sdlClick(x, y, 2), [] {}, [] {} };
    };
    const int middle = width / 2;
    const int nextX = Tutorial::NEXT_X + 16;
    const int nextY = Tutorial::NEXT_Y + 16;
    const LogCapture* log = nullptr; // each case's own
    struct Case {
        const char* what;
        Script before;
        Script clicks;
        std::function<void()> check; // run before the loop is left
    };
    const Case cases[] = {
        { "\"Nowa gra\": the new-game window and no game", {}, doubleClick(middle, 64 + 16),
            [&] {
                EXPECT_EQ(Menu::NEW_GAME_WINDOW, menu->getCurrent());
                EXPECT_EQ(1u, application.getStateCount());
                EXPECT_TRUE(started.empty());
            } },
        { "\"Własne zasady\": the rule box under it stays as it was", { send(at(64)) },
            doubleClick(middle, 192 + 16),
            [&] {
                EXPECT_EQ(Menu::OWN_RULES_WINDOW, menu->getCurrent());
                EXPECT_EQ(std::vector<bool>(8, false), ruleBoxes());
            } },
        { "\"Powrót do menu\": the main menu, the program still running",
            { send(at(64)), send(at(96)), send(esc()) }, doubleClick(middle, 192 + 16),
            [&] {
                EXPECT_TRUE(application.isRunning());
                EXPECT_EQ(1u, application.getStateCount());
                EXPECT_EQ(Menu::MAIN_WINDOW, menu->getCurrent());
                EXPECT_EQ(1u, started.size());
            } },
        { "\"Pomoc\": the help's contents, no page opened", {}, doubleClick(middle, 128 + 16),
            [&] {
                EXPECT_EQ(2u, application.getStateCount());
                EXPECT_TRUE(log->has("DBG: Zmiana menu: 0 -> 0"));
                EXPECT_FALSE(log->has("DBG: Zmiana menu: 0 -> 1"));
            } },
        { "a help page's \"Powrót\": back one page only", { send(at(128)), send(at(160)), send(at(128)) },
            doubleClick(middle, 64 + 16),
            [&] {
                EXPECT_TRUE(log->has("DBG: Zmiana menu: 3 -> 2"));
                EXPECT_FALSE(log->has("DBG: Zmiana menu: 2 -> 0"));
            } },
        { "the tutorial's Next twice: two steps on", { send(at(96)), [] {} }, doubleClick(nextX, nextY),
            [&] {
                ASSERT_NE(nullptr, tutorial);
                EXPECT_EQ(2u, application.getStateCount());
                EXPECT_EQ(3, tutorial->getStep()); // its first step came with its first update
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game::setRules(0);
        started.clear();
        tutorial = nullptr;
        const LogCapture capture;
        log = &capture;
        open();
        Script script = c.before;
        script.insert(script.end(), c.clicks.begin(), c.clicks.end());
        bool checked = false;
        script.push_back([&] {
            c.check();
            checked = true;
        });
        runScript(script);
        EXPECT_TRUE(checked) << "the loop ended before the check";
        application.clear();
    }
}

TEST_F(MenuGLTest, AfterAGameTheMenuIsRebuiltAndOwnRulesShowTheMaskItLeft)
{
    // In the real loop: the width lowered to 6, back to the new-game window,
    // "Trudny", Esc in the game, "Powrót do menu" in the in-game menu (two
    // pops; the menu is resumed), then own rules once more.
    open();
    int widthBefore = 0;
    int widthAfter = 0;
    std::vector<bool> boxes;
    Menu::WindowKind shown = Menu::MAIN_WINDOW;
    auto send = [this](const AppEvent& event) { return [this, event] { application.sendEvent(event); }; };
    runScript({
        send(at(64)), // "Nowa gra"
        send(at(192)), // "Własne zasady"
        [] {}, // the selectors are placed
        [&] { application.sendEvent(centreClick(*selector(0).minus)); },
        [&] {
            widthBefore = selector(0).value;
            application.sendEvent(esc());
        },
        send(at(160)), // "Trudny"
        send(esc()), // the game pushes its menu
        send(at(192)), // "Powrót do menu"
        send(at(64)),
        send(at(192)),
        [&] {
            shown = menu->getCurrent();
            boxes = ruleBoxes();
            widthAfter = selector(0).value;
        },
    });
    EXPECT_EQ(1u, application.getStateCount());
    ASSERT_EQ(1u, started.size());
    EXPECT_EQ(223, started[0].rules);
    EXPECT_EQ(20, started[0].width); // the preset, whatever the selector said
    EXPECT_EQ(6, widthBefore);
    EXPECT_EQ(7, widthAfter);
    EXPECT_EQ(Menu::OWN_RULES_WINDOW, shown);
    EXPECT_EQ((std::vector<bool> { true, true, true, true, true, false, true, true }), boxes);
}

TEST_F(MenuGLTest, AFailedPushResumesTheMenuAtItsMainWindowWithFreshWidgets)
{
    open();
    menuStep({ at(64) });
    menuStep({ at(192) });
    menuStep();
    menuStep({ centreClick(*selector(0).minus) });
    ASSERT_EQ(6, selector(0).value);
    // The level cannot be made without its tiles.
    char here[4096];
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    TempDir empty;
    ASSERT_EQ(0, chdir(empty.path().c_str()));
    LogCapture log;
    application.sendEvent(at(416));
    menu->update(0.016f);
    ASSERT_EQ(0, chdir(here));
    EXPECT_TRUE(log.has("ERR: Nie udalo sie zainicjowac poziomu"));
    EXPECT_EQ(1u, application.getStateCount());
    EXPECT_EQ(Menu::MAIN_WINDOW, menu->getCurrent());
    ASSERT_NE(nullptr, menu->getWindow(Menu::OWN_RULES_WINDOW));
    EXPECT_EQ(7, selector(0).value);
    // The background was read again in the empty directory and is missing:
    // the menu goes on without it.
    EXPECT_TRUE(log.has("WARN: Nie udalo sie wczytac tla menu \"image/menu_bg.png\", menu bez tla"));
    EXPECT_FALSE(menu->getBackground());
    menu->render(0.0f);
    EXPECT_EQ(NOTHING, interfacePixel(width / 2, 10));
    // The next pause and resume find it again.
    menu->pause();
    menu->resume();
    EXPECT_TRUE(menu->getBackground());
}

TEST_F(MenuGLTest, TheBackgroundStandsCentredAtTheTopUnderTheWindow)
{
    open();
    ASSERT_TRUE(menu->getBackground());
    const int picture = menu->getBackground()->getWidth();
    const int pictureHeight = menu->getBackground()->getHeight();
    ASSERT_LE(picture, width);
    menu->render(0.0f);
    const int left = (width - picture) / 2;
    const int y = 10; // above every widget
    EXPECT_EQ(255, interfacePixel(left, y).a);
    EXPECT_EQ(255, interfacePixel(left + picture - 1, y).a);
    EXPECT_EQ(255, interfacePixel(width / 2, pictureHeight - 1).a);
    if (left > 0) {
        EXPECT_EQ(NOTHING, interfacePixel(left - 1, y));
    }
    if (left + picture < width) {
        EXPECT_EQ(NOTHING, interfacePixel(left + picture, y));
    }
    if (pictureHeight < height) {
        EXPECT_EQ(NOTHING, interfacePixel(width / 2, pictureHeight));
    }
}

TEST_F(MenuGLTest, WithoutItsBackgroundTheMenuDoesNotStart)
{
    char here[4096];
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    TempDir empty;
    ASSERT_EQ(0, chdir(empty.path().c_str()));
    LogCapture log;
    const bool pushed = application.pushState(new Menu(menuSeams()));
    ASSERT_EQ(0, chdir(here));
    EXPECT_FALSE(pushed);
    EXPECT_EQ(0u, application.getStateCount());
    EXPECT_TRUE(log.has("ERR: ImageManager.get: Nie udalo sie wczytac tekstury \"image/menu_bg.png\""));
}
