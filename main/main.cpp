// Program entry: fixes the start-up configuration (log mask, window, sound),
// starts the engine's parts in order, hands the first state to the main loop
// and tears everything down in reverse order. Arguments are ignored; there
// is no settings file.
#include "engine/core/application.h"
#include "engine/debug/log.h"
#include "engine/render/render.h"
#include "engine/sound/soundplayer.h"
#include "game/random.h"

#include <SDL2/SDL.h>

#include <ctime>

using Engine::Render::Render;

namespace {
constexpr int WINDOW_WIDTH = 1024;
constexpr int WINDOW_HEIGHT = 768;
constexpr int SOUND_CHANNELS = 32;
constexpr int SOUND_RATE = 44100;

// Exit codes of the early failures, after which nothing is torn down.
constexpr int APPLICATION_INIT_FAILED = 58;
constexpr int RENDER_INIT_FAILED = 68;
constexpr int SOUND_INIT_FAILED = 73;
} // namespace

int main(int, char**)
{
    Log::setLevelMask(15);
    Log::info(LOG_HERE, "Start");
    Log::info(LOG_HERE, "Build %s %s", __DATE__, __TIME__);
    Game::Random::seed(static_cast<uint32_t>(time(nullptr)));

    Application app;
    if (!app.init())
        return APPLICATION_INIT_FAILED;

    Render* render = Render::getInstance();
    if (!render->init(WINDOW_WIDTH, WINDOW_HEIGHT, "Tulbenki", "image/icon.png", Render::FULLSCREEN_DESKTOP))
        return RENDER_INIT_FAILED;
    app.setPresentHook([render] { render->present(); });

    SoundPlayer* sound = SoundPlayer::getInstance();
    if (!sound->init(SOUND_CHANNELS, SOUND_RATE))
        return SOUND_INIT_FAILED;

    // Give the window manager time to settle the window's size.
    SDL_Delay(500);
    if (render->getWidth() < WINDOW_WIDTH || render->getHeight() < WINDOW_HEIGHT) {
        Log::error(LOG_HERE, "Utworzone okno jest za male, AAAAAAAAAAAaaaaaaaaaa");
    } else {
        // The main menu is pushed and the main loop run here once the game's
        // states exist; until then the program shows its loading picture
        // and ends.
    }

    app.clear();
    sound->close();
    render->free();
    app.shutdown();
    Log::info(LOG_HERE, "Stop");
    return 0;
}
