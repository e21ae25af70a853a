#include "game/startup.h"

namespace Game {

bool Startup::windowFits(int width, int height) { return width >= WINDOW_WIDTH && height >= WINDOW_HEIGHT; }

int Startup::exitCode(Outcome outcome)
{
    switch (outcome) {
    case Outcome::PLAYED:
        return EXIT_NORMAL;
    case Outcome::WINDOW_TOO_SMALL:
    case Outcome::MENU_FAILED:
        return EXIT_NO_GAME;
    }
    return EXIT_NO_GAME;
}

} // namespace Game
