// Program entry: fixes the start-up configuration (log mask, window, sound),
// starts the engine's parts in order, hands the main menu to the main loop
// and tears everything down in reverse order. Arguments are ignored; there
// is no settings file. Its exit codes are Game::Startup's (game/startup.h).
#include "engine/core/application.h"
#include "engine/debug/log.h"
#include "engine/io/resource.h"
#include "engine/render/render.h"
#include "engine/sound/soundplayer.h"
#include "game/random.h"
#include "game/startup.h"
#include "game/state/menu.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

using Engine::Render::Render;
using Game::Startup;

namespace {

constexpr int SOUND_CHANNELS = 32;
constexpr int SOUND_RATE = 44100;
// Gives the window manager time to settle the window's size.
constexpr Uint32 SETTLE_MS = 500;

void logStart()
{
    // Everything but the debug lines.
    Log::setLevelMask(Log::ERROR | Log::WARNING | Log::INFO | Log::OK);
    Log::info(LOG_HERE, "Start");
    Log::info(LOG_HERE, "Build %s %s", __DATE__, __TIME__);
}

// The standard generator and the game's own one, from the same seconds.
void seedGenerators()
{
    const time_t now = time(nullptr);
    srand(static_cast<unsigned>(now));
    Game::Random::seed(static_cast<uint32_t>(now));
}

// A start file that is not there usually means the program was started from
// another folder than data/: the line says where it looked.
void reportMissingStartFile()
{
    const char* missing = Startup::firstMissingFile([](const char* file) { return Resource::exists(file); });
    if (!missing)
        return;
    std::error_code error;
    const std::string directory = std::filesystem::current_path(error).string();
    Log::error(LOG_HERE,
        "Brak pliku \"%s\" w katalogu roboczym %s; gra uruchamia sie z katalogiem data/ jako roboczym "
        "(./run.sh)",
        missing, error ? "?" : directory.c_str());
}

bool startRenderer(Application& app)
{
    Render* render = Render::getInstance();
    if (!render->init(Startup::WINDOW_WIDTH, Startup::WINDOW_HEIGHT, "Tulbenki", "image/icon.png",
            Render::FULLSCREEN_DESKTOP))
        return false;
    app.setPresentHook([render] { render->present(); });
    app.setPointerMap([render](int x, int y, int* pictureX, int* pictureY) {
        return render->toPicture(x, y, pictureX, pictureY);
    });
    return true;
}

bool startSound() { return SoundPlayer::getInstance()->init(SOUND_CHANNELS, SOUND_RATE); }

// The size check, the main menu and the main loop.
Startup::Outcome play(Application& app)
{
    SDL_Delay(SETTLE_MS);
    const Render* render = Render::getInstance();
    if (!Startup::windowFits(render->getWidth(), render->getHeight())) {
        Log::error(LOG_HERE, "Utworzone okno jest za male, AAAAAAAAAAAaaaaaaaaaa");
        return Startup::Outcome::WINDOW_TOO_SMALL;
    }
    // A failed push has already cleared and deleted the menu.
    const bool menuStarted = app.pushState(new Game::State::Menu());
    // Every start file has been read by now.
    reportMissingStartFile();
    if (!menuStarted) {
        Log::error(LOG_HERE, "Nie udalo sie uruchomic menu glownego, gra nie moze wystartowac");
        return Startup::Outcome::MENU_FAILED;
    }
    app.run();
    return Startup::Outcome::PLAYED;
}

// The states, the sound, the renderer, then SDL, which they all use.
void tearDown(Application& app)
{
    app.clear();
    SoundPlayer::getInstance()->close();
    Render::getInstance()->free();
    app.shutdown();
    Log::info(LOG_HERE, "Stop");
}

} // namespace

int main(int, char**)
{
    logStart();
    seedGenerators();
    Application app;
    if (!app.init())
        return Startup::EXIT_APPLICATION_FAILED;
    if (!startRenderer(app)) {
        reportMissingStartFile();
        return Startup::EXIT_RENDER_FAILED;
    }
    if (!startSound())
        return Startup::EXIT_SOUND_FAILED;
    const Startup::Outcome outcome = play(app);
    tearDown(app);
    return Startup::exitCode(outcome);
}
