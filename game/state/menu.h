// Menu: the main menu, the first state of the program and the bottom of the
// state stack for the whole run.
//
// It shows the background picture "image/menu_bg.png" centred at the top and
// one of four full-screen windows: the main window (new game, tutorial,
// help, exit), the new-game window (four presets, own rules, back), the
// own-rules window (eight rule check boxes, board width and height, start,
// back) and the options window (sound and music boxes, back), which nothing
// opens: its button in the main window is made but never placed. A preset or
// "Start" sets the global rules mask and pushes a play state; "Tutorial"
// pushes the tutorial and "Pomoc" the help pages. Esc goes back one window,
// and out of the program from the main window. Not an overlay; passes no
// update downwards.
//
// Made with new by the program entry and pushed at once; the Application
// owns it from then on (a pop, or its clear at the end, clears and deletes
// it). The windows and their widgets exist only between resume and the next
// pause: resume registers the listener for key-down, mouse-motion and
// button-down events, builds all four windows afresh (the main window
// current, the selectors at 7, the rule boxes showing the rules mask) and
// takes the background again; pause unregisters the listener, drops the
// windows (each cleared first, so its widgets go with it), the unplaced
// options button and the background. clear only unregisters; the
// destructor drops whatever is left.
//
// Needs the renderer started (engine/render/render.h) for init, resume,
// update and render: the labels are Engine::Graphics::UI::Text boxes with
// their own frame buffers. The click sound goes through a sink (default:
// the sound player); the states it pushes come from makers (default: new
// with the preset's values), so tests can give them their own seams. The
// pure tables below (actionOf, presetOf, ownRules) need nothing. Main thread
// only.
#pragma once

#include "engine/core/appeventlistener.h"
#include "engine/core/applicationstate.h"
#include "engine/graphics/image.h"
#include "game/rules.h"
#include "game/soundsink.h"
#include "game/state/rulecolumn.h"
#include "game/ui/window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Game::UI {
class Button;
class CheckButton;
class ValueSelector;
} // namespace Game::UI

namespace Game::State {

class TowerDefense;

class Menu : public Engine::Base::ApplicationState, public Engine::Core::AppEventListener {
public:
    enum WindowKind { MAIN_WINDOW, NEW_GAME_WINDOW, OWN_RULES_WINDOW, OPTIONS_WINDOW };
    static constexpr int WINDOW_COUNT = 4;

    // Ids of the buttons in the action word; Esc sets ID_BACK in every
    // window.
    static constexpr uint32_t ID_NEW_GAME = 1;
    static constexpr uint32_t ID_TUTORIAL = 2;
    static constexpr uint32_t ID_OPTIONS = 4;
    static constexpr uint32_t ID_HELP = 8;
    static constexpr uint32_t ID_EXIT = 16;
    static constexpr uint32_t ID_BACK = 32;
    static constexpr uint32_t ID_SANDBOX = 256;
    static constexpr uint32_t ID_EASY = 512;
    static constexpr uint32_t ID_MEDIUM = 1024;
    static constexpr uint32_t ID_HARD = 2048;
    static constexpr uint32_t ID_OWN_RULES = 4096;
    static constexpr uint32_t ID_START = 65536;

    static constexpr int WIDGET_WIDTH = 640;
    static constexpr int WIDGET_HEIGHT = 32;
    // The board-size selectors' range and first value.
    static constexpr int BOARD_MIN = 4;
    static constexpr int BOARD_MAX = 20;
    static constexpr int BOARD_INITIAL = 7;
    static constexpr const char* BACKGROUND = "image/menu_bg.png";

    // What the action word of a step asks for in a window.
    enum class Action {
        NONE,
        SHOW_MAIN,
        SHOW_NEW_GAME,
        SHOW_OWN_RULES, // its boxes set from the rules mask first
        SHOW_OPTIONS,
        START_TUTORIAL,
        OPEN_HELP,
        QUIT,
        START_SANDBOX, // the four presets, in the order of presetOf
        START_EASY,
        START_MEDIUM,
        START_HARD,
        START_OWN_RULES,
    };

    // A game as the menu starts it: the rules mask it sets and the values the
    // play state is made with.
    struct Preset {
        int rules = 0;
        float resources = 0.0f;
        float baseHp = 0.0f;
        int width = 0;
        int height = 0;
    };

    using Sink = Game::SoundSink;
    // The replaceable parts; an empty one means its default.
    struct Seams {
        Sink sounds; // the click sound, passed on to the help pages
        std::function<TowerDefense*(const Preset&)> makeGame; // new TowerDefense(preset's values)
        std::function<TowerDefense*()> makeTutorial; // new Tutorial
    };

    Menu();
    explicit Menu(Seams seams);
    // Drops the windows that exist, with their widgets, and the background.
    ~Menu() override;

    // Stores the application and loads the background; false when it cannot
    // be read (the image manager logs why). Then resume.
    bool init(Application* application) override;
    // Drains the events, gives the current window the hover and its update,
    // then acts on the action word and empties it. Always false.
    bool update(float dt) override;
    // The background, then the current window, on the interface layer.
    void render(float alpha) override;
    bool isOverlay() override;
    // Unregisters the listener; deletes nothing.
    void clear() override;
    void pause() override;
    void resume() override;
    std::string getName() override;

    // The first test that holds for the word in the window, in the order of
    // their priority; NONE for a word that asks for nothing there.
    static Action actionOf(WindowKind window, uint32_t flags);
    // The preset a START_SANDBOX .. START_HARD starts; null for any other
    // action.
    static const Preset* presetOf(Action action);
    // The game "Start" begins in the own-rules window: the checked rule bits
    // (checked[k] for bit 1 << k) on a board of width x height.
    static Preset ownRules(const bool (&checked)[Rule::COUNT], int width, int height);

    WindowKind getCurrent() const { return current; }
    // Null between pause and resume.
    const Game::UI::Window* getWindow(WindowKind which) const { return windows[which].get(); }
    const Game::UI::Button* getOptionsButton() const { return optionsButton.get(); }
    const Engine::Graphics::ImagePtr& getBackground() const { return background; }

private:
    void listen();
    void buildWindows();
    void buildMainWindow(int x);
    void buildNewGameWindow(int x);
    void buildOwnRulesWindow(int x);
    void buildOptionsWindow(int x);
    void dropWindows();
    void act();
    // Another window comes to show (MenuInput::show).
    void show(WindowKind which);
    void showOwnRules();
    void startGame(const Preset& preset);
    void startOwnRules();
    Game::UI::Window* currentWindow() const { return windows[current].get(); }

    Game::UI::WindowPtr windows[WINDOW_COUNT]; // by WindowKind
    // Made with the main window and never placed in it, so the menu owns it.
    std::unique_ptr<Game::UI::Button> optionsButton;
    RuleColumn ruleColumn; // its boxes owned by the own-rules window
    Game::UI::ValueSelector* boardWidth = nullptr; // owned by the own-rules window
    Game::UI::ValueSelector* boardHeight = nullptr;
    WindowKind current = MAIN_WINDOW;
    uint32_t flags = 0; // the action word
    Engine::Graphics::ImagePtr background;
    Seams seams;
};

} // namespace Game::State
