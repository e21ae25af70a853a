/*
 * Pure decisions for the program entry: whether the window is big enough, which start file is
 * missing first, and the exit code of each outcome.
 */
#include "game/startup.h"

namespace Game {

bool Startup::windowFits(int width, int height) { return width >= WINDOW_WIDTH && height >= WINDOW_HEIGHT; }

const char* Startup::firstMissingFile(const std::function<bool(const char* file)>& exists)
{
    for (const char* file : START_FILES) {
        if (!exists(file))
            return file;
    }
    return nullptr;
}

int Startup::exitCode(Outcome outcome)
{
    switch (outcome) {
    case Outcome::PLAYED:
        return EXIT_NORMAL;
    case Outcome::WINDOW_TOO_SMALL:
    case Outcome::MENU_FAILED:
        return EXIT_NO_GAME;
    }
    // A value outside the enum also ends as EXIT_NO_GAME.
    return EXIT_NO_GAME;
}

} // namespace Game
