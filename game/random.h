// Random: the game's one random generator.
//
// Every random number of the game comes from here: integers from 0 to 32767
// (the range the game's arithmetic was written for), a fraction next()/32768
// in [0, 1), or a choice as next() % count. The program entry seeds it once
// with the current time.
#pragma once

#include <cstdint>

namespace Game {

class Random {
public:
    static constexpr int MAX = 32767;

    static void seed(uint32_t value);
    static int next();
    static float fraction();
};

} // namespace Game
