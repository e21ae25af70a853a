#include "game/spawnerwave.h"

namespace Game {

namespace {

// The burrows' waves: light units, armoured units (sent first), the health
// of each unit, seconds between two units and seconds of waiting before the
// wave. Row 39 sends nothing: a break before the last, armoured block.
constexpr SpawnerWave WAVES[SpawnerWave::COUNT] = {
    { 1, 0, 1.0f, 2.0f, 5.0f },
    { 1, 0, 1.0f, 2.0f, 5.0f },
    { 1, 0, 1.0f, 2.0f, 5.0f },
    { 1, 0, 1.0f, 2.0f, 5.0f },
    { 1, 0, 1.0f, 2.0f, 5.0f },
    { 2, 0, 1.0f, 2.0f, 4.5f },
    { 2, 0, 1.0f, 2.0f, 4.5f },
    { 3, 0, 1.0f, 2.0f, 4.5f },
    { 3, 0, 1.0f, 2.0f, 4.5f },
    { 4, 0, 1.0f, 1.75f, 4.0f },
    { 4, 0, 1.0f, 1.75f, 4.0f },
    { 5, 0, 1.0f, 1.75f, 4.0f },
    { 5, 0, 1.0f, 1.75f, 4.0f },
    { 5, 0, 1.0f, 1.75f, 3.5f },
    { 5, 0, 1.0f, 1.75f, 3.5f },
    { 4, 1, 1.0f, 1.75f, 10.0f },
    { 4, 1, 1.0f, 1.75f, 3.5f },
    { 4, 1, 1.0f, 1.75f, 3.0f },
    { 3, 2, 1.0f, 1.75f, 3.0f },
    { 3, 2, 1.0f, 1.5f, 3.0f },
    { 2, 3, 1.1f, 1.5f, 3.0f },
    { 2, 3, 1.21f, 1.5f, 3.0f },
    { 3, 3, 1.33f, 1.5f, 3.0f },
    { 3, 3, 1.46f, 1.5f, 3.0f },
    { 3, 3, 1.61f, 1.5f, 3.0f },
    { 4, 3, 1.77f, 1.5f, 3.0f },
    { 4, 3, 1.94f, 1.5f, 3.0f },
    { 4, 3, 2.14f, 1.5f, 3.0f },
    { 4, 3, 2.35f, 1.5f, 3.0f },
    { 5, 3, 2.59f, 1.5f, 3.0f },
    { 5, 3, 2.85f, 1.25f, 3.0f },
    { 5, 3, 3.13f, 1.25f, 3.0f },
    { 5, 3, 3.45f, 1.25f, 3.0f },
    { 4, 3, 3.79f, 1.25f, 3.0f },
    { 5, 2, 4.17f, 1.25f, 3.0f },
    { 3, 2, 4.59f, 1.0f, 3.0f },
    { 3, 1, 5.05f, 1.0f, 3.0f },
    { 2, 1, 5.55f, 1.0f, 3.0f },
    { 1, 0, 6.11f, 1.0f, 3.0f },
    { 0, 0, 6.72f, 1.0f, 10.0f },
    { 1, 1, 7.06f, 0.75f, 3.0f },
    { 2, 2, 7.41f, 0.75f, 3.0f },
    { 2, 3, 7.78f, 0.75f, 3.0f },
    { 3, 4, 8.17f, 0.75f, 3.0f },
    { 3, 5, 8.58f, 0.75f, 3.0f },
    { 4, 6, 9.01f, 0.7f, 3.0f },
    { 3, 7, 9.46f, 0.6f, 3.0f },
    { 2, 8, 9.93f, 0.55f, 3.0f },
    { 1, 9, 10.43f, 0.52f, 3.0f },
    { 0, 10, 10.95f, 0.5f, 3.0f },
};

} // namespace

const SpawnerWave& SpawnerWave::row(int index)
{
    // The last row repeats for ever; nothing comes before the first.
    if (index < 0)
        return WAVES[0];
    return WAVES[index < COUNT ? index : COUNT - 1];
}

} // namespace Game
