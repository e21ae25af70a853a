// MenuIngame: the menu that Esc opens over a running game.
//
// The only overlay state: the application draws the game below first and
// the menu lays a half-transparent black cover over it, then its current
// window. It passes no update downwards, so the game stands still while the
// menu is open. The main window leads back to the game, to the help pages,
// to the rules window, back to the main menu (two pops: the menu and the
// game) or out of the program; the rules window switches the eight rules
// of the running game, applied to the global mask on either way out
// ("Powrót do gry" or "Powrót"/Esc).
//
// Made with new by the play state and pushed at once; the Application owns
// it from then on (a pop clears and deletes it). Both windows are built
// once, in the constructor, and kept until the destructor, which clears
// them (deleting their widgets) and deletes them; pause unregisters the
// listener for key-down, mouse-motion and button-down events, and resume
// registers it again and shows the current window afresh.
//
// Needs the renderer started (engine/render/render.h) for construction and
// render: the captions are Engine::Graphics::UI::Text boxes with their own
// frame buffers. The click sound goes through a sink (default: the sound
// player); the help pages it opens get the same sink. actionOf needs
// nothing. Main thread only.
#pragma once

#include "engine/core/appeventlistener.h"
#include "engine/core/applicationstate.h"
#include "engine/math/vec4.h"
#include "game/soundsink.h"
#include "game/state/rulecolumn.h"
#include "game/ui/window.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Game::State {

class MenuIngame : public Engine::Base::ApplicationState, public Engine::Core::AppEventListener {
public:
    using Sink = Game::SoundSink;

    enum WindowKind { MAIN_WINDOW, RULES_WINDOW };
    // Ids of the buttons in the action word; Esc sets ID_BACK.
    static constexpr uint32_t ID_BACK_TO_GAME = 1;
    static constexpr uint32_t ID_HELP = 2;
    static constexpr uint32_t ID_RULES = 4;
    static constexpr uint32_t ID_BACK_TO_MENU = 8;
    static constexpr uint32_t ID_QUIT = 16;
    static constexpr uint32_t ID_BACK = 256;
    static constexpr int WIDGET_WIDTH = 640;
    static constexpr int WIDGET_HEIGHT = 32;
    // The cover laid over the game, RGBA.
    static constexpr Vec4 COVER { 0.0f, 0.0f, 0.0f, 0.5f };

    // What the action word of a step asks for in a window.
    enum class Action {
        NONE,
        BACK_TO_GAME, // one pop
        OPEN_HELP,
        OPEN_RULES,
        BACK_TO_MENU, // two pops
        QUIT,
        APPLY_AND_BACK_TO_GAME, // the rules window: apply the boxes, one pop
        APPLY_AND_SHOW_MAIN, // the rules window: apply the boxes, the main window
    };

    // A null sink means the default one.
    MenuIngame();
    explicit MenuIngame(Sink sink);
    // Clears and deletes both windows.
    ~MenuIngame() override;

    // Stores the application and registers the listener; always true.
    bool init(Application* application) override;
    // Drains the events, gives the current window the hover and its update,
    // then acts on the action word. Always false.
    bool update(float dt) override;
    // The cover over the whole screen, then the current window, on the
    // interface layer.
    void render(float alpha) override;
    bool isOverlay() override;
    // Unregisters the listener (clear and pause are one operation).
    void clear() override;
    void pause() override;
    void resume() override;
    std::string getName() override;

    // The first test that holds for the word in the window, in the order
    // of their priority; NONE for a word that asks for nothing there.
    static Action actionOf(WindowKind window, uint32_t flags);

    WindowKind getCurrent() const { return current; }
    const Game::UI::Window* getWindow(WindowKind which) const
    {
        return which == MAIN_WINDOW ? mainWindow.get() : rulesWindow.get();
    }

private:
    void listen();
    void buildMainWindow(int width, int height);
    void buildRulesWindow(int width, int height);
    // Carries the step's action out; false when the menu is leaving (the
    // action word is then left as it is).
    bool act();
    // The window comes to show, another or the same again (MenuInput::show).
    void show(WindowKind which);
    void showRules();
    void applyRules();
    Game::UI::Window* currentWindow() const;

    Game::UI::WindowPtr mainWindow;
    Game::UI::WindowPtr rulesWindow;
    RuleColumn ruleColumn; // its boxes owned by the rules window
    WindowKind current = MAIN_WINDOW;
    uint32_t flags = 0; // the action word
    Sink sink;
    std::vector<Vec4> cover; // the cover's corners, reused every frame
};

} // namespace Game::State
