#include "game/random.h"

namespace Game {

namespace {
// A linear congruential generator whose bits 16..30 give the 15-bit result.
uint32_t state = 1;
} // namespace

void Random::seed(uint32_t value) { state = value; }

int Random::next()
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fff);
}

float Random::fraction() { return next() / 32768.0f; }

} // namespace Game
