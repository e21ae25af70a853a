/*
 * Carries out the shared input step and window switch: the window's marks are reset, events are
 * drained, a left click the window takes plays the click sound, then the window gets the hover at
 * the pointer and its update.
 */
#include "game/state/menuinput.h"

#include "engine/core/appeventlistener.h"
#include "engine/core/application.h"
#include "game/ui/window.h"

#include <SDL2/SDL.h>

using Engine::Core::AppEvent;
using Game::UI::Point;

namespace Game::State {

void MenuInput::step(const Screen& screen, float dt)
{
    screen.window.beginStep();
    Point pointer;
    screen.app.getPointer(&pointer.x, &pointer.y);
    AppEvent event;
    // Esc only ORs in the back id, so repeated Esc presses in one step still set a single bit.
    while (screen.queue.pollEvent(event)) {
        if (event.type == AppEvent::KEY_DOWN && event.a == SDLK_ESCAPE)
            screen.flags |= screen.backId;
        else if (event.type == AppEvent::MOUSE_DOWN && event.c == SDL_BUTTON_LEFT
            && screen.window.onClick(Point { event.a, event.b }))
            screen.sounds(Game::CLICK_SOUND, Game::SOUND_VOLUME);
    }
    screen.window.onHover(pointer);
    screen.window.update(dt);
}

void MenuInput::show(Application& app, Game::UI::Window& window)
{
    window.forgetMarks(true);
    app.screenChanged();
}

} // namespace Game::State
