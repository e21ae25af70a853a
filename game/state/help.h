// Help: the game's help, eleven pages numbered 0 to 10.
//
// Every page is one full-screen window: the back button "Powrót" at the top,
// the page's own buttons below it (page 0 the contents, page 2 the list of
// buildings) and, below the back button, the page's text (the other pages).
// Esc and "Powrót" go back: from page 0 out of the help (a deferred pop),
// from a building page (3 to 8) to the list of buildings, from the others to
// the contents. Not an overlay; passes no update downwards.
//
// Made with new by the main menu or the in-game menu and pushed at once; the
// Application owns it from then on (a pop clears and deletes it). The help
// owns its one window, and the window its buttons: changeMenu is the only
// place that builds a page, and dropping a window always clears it first.
// init registers the listener for key-down, mouse-motion and button-down
// events; clear unregisters it and drops the window.
//
// Needs the renderer started (engine/render/render.h) for init, changeMenu,
// update and render: the buttons' captions and the page text are
// Engine::Graphics::UI::Text boxes with their own frame buffers. The click
// sound goes through a sink (default: the sound player). The pure tables
// below (backTarget, pageOfId, nextPage, pageButtons, textBox) need
// nothing. Main thread only.
#pragma once

#include "engine/core/appeventlistener.h"
#include "engine/core/applicationstate.h"
#include "engine/graphics/ui/text.h"
#include "game/soundsink.h"
#include "game/ui/panel.h"
#include "game/ui/window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Game::State {

class Help : public Engine::Base::ApplicationState, public Engine::Core::AppEventListener {
public:
    // Where the click sound goes (game/soundsink.h).
    using Sink = Game::SoundSink;

    // One button of a page: its caption by text number (below 34 the shared
    // table, from 34 on the help's own captions), its id in the action word
    // and its top edge; every button spans the screen's width at x 0.
    struct PageButton {
        int caption = 0;
        uint32_t id = 0;
        int y = 0;

        friend bool operator==(const PageButton& a, const PageButton& b)
        {
            return a.caption == b.caption && a.id == b.id && a.y == b.y;
        }
    };

    static constexpr int PAGE_CONTENTS = 0;
    static constexpr int PAGE_BUILDINGS = 2;
    static constexpr int LAST_PAGE = 10;
    // What nextPage and backTarget give besides a page number.
    static constexpr int LEAVE = -1; // pop the help
    static constexpr int STAY = -2; // nothing to do
    // "Powrót" and Esc.
    static constexpr uint32_t ID_BACK = 1;
    static constexpr int BUTTON_HEIGHT = 32;
    // The page text's box hangs from here and reaches to the bottom of the
    // screen, as far from the right edge as it starts from the left.
    static constexpr int TEXT_LEFT = 16;
    static constexpr int TEXT_TOP = 96;

    Help();
    // A null sink means the default one.
    explicit Help(Sink sink);
    // Clears and deletes the window; the page text goes with it.
    ~Help() override;

    // Registers the listener, makes the page text's box and shows page 0.
    // False (after an error line) when the box cannot be made.
    bool init(Application* application) override;
    // Drains the events, lets the window take the step's clicks and hover,
    // then acts on the action word and empties it. Always false.
    bool update(float dt) override;
    // The window, then the page text, on the interface layer.
    void render(float alpha) override;
    bool isOverlay() override;
    // Unregisters the listener and drops the window.
    void clear() override;
    // Nothing: no state is ever pushed above the help.
    void pause() override;
    void resume() override;
    std::string getName() override;

    // Builds page `page` in a new window in place of the old one and shows
    // its text; a page outside 0..10 gets only the back button and keeps
    // the text it had.
    void changeMenu(int page);

    // The back rule: LEAVE from page 0 (and from pages outside 1..10),
    // page 2 from a building page (3 to 8), else page 0.
    static int backTarget(int page);
    // The page a button other than "Powrót" leads to; STAY for an id no
    // button has.
    static int pageOfId(uint32_t id);
    // What an action word asks for on a page: the first of its ids in the
    // order 1, 2, 4, ..., 1024 decides (id 1 by the back rule); STAY when it
    // holds none of them.
    static int nextPage(int page, uint32_t actions);
    // The buttons of a page in the order they are placed: "Powrót" first.
    static std::vector<PageButton> pageButtons(int page);
    // The caption of a text number as pageButtons gives it.
    static const std::string& caption(int number);
    // The page text's box on a screen of width x height.
    static Game::UI::Size textBox(int width, int height);

    int getPage() const { return page; }
    const Game::UI::Window* getWindow() const { return window.get(); }
    const Engine::Graphics::UI::Text& getText() const { return text; }

private:
    void act();

    int page = 0;
    uint32_t actions = 0; // the buttons OR their ids into it
    Game::UI::WindowPtr window; // the current page, null until the first
    Engine::Graphics::UI::Text text; // the page's text
    Sink sink;
};

} // namespace Game::State
