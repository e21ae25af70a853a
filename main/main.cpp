// Program entry: starts the engine and runs the game.
#include "engine/debug/log.h"

int main(int, char**)
{
    Log::setLevelMask(15);
    Log::info(LOG_HERE, "Start");
    Log::info(LOG_HERE, "Build %s %s", __DATE__, __TIME__);
    Log::info(LOG_HERE, "Stop");
    return 0;
}
