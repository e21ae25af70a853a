// MenuInput: the input step shared by the screens of buttons (the main
// menu, the in-game menu, the help pages).
//
// One step begins the window's input (Window::beginStep: the marks of the
// last step go), then drains the screen's own listener queue: Esc ORs the
// screen's back id into its action word; a left click is offered to its
// current window, and the click sound plays when a widget takes it; every
// other event is dropped. Then the window gets the hover at the pointer and
// its update. Pointer positions are the picture's (Application::getPointer
// and the mouse events), so what is clicked is what is drawn under the
// pointer.
//
// A screen that shows another of its windows, or the same one again after
// its state waited under another, says so through show(): what the pointer
// marked on that window when it last showed is forgotten, and the
// application hears that the screen changed, so the later presses of a
// double-click begun on the last window do not act on this one.
//
// Owns nothing: the screen owns the window, the queue and the word. Needs
// the application the screen was initialised with; main thread only.
#pragma once

#include "game/soundsink.h"

#include <cstdint>

class Application;

namespace Engine::Core {
class AppEventListener;
}
namespace Game::UI {
class Window;
}

namespace Game::State {

class MenuInput {
public:
    // What a screen gives the step: where its events wait, the window that
    // takes them, its action word with the id Esc sets, and its sound sink.
    struct Screen {
        Application& app;
        Engine::Core::AppEventListener& queue;
        Game::UI::Window& window;
        uint32_t& flags;
        uint32_t backId;
        const Game::SoundSink& sounds;
    };

    static void step(const Screen& screen, float dt);
    // `window` is the screen's window from now on.
    static void show(Application& app, Game::UI::Window& window);
};

} // namespace Game::State
