// LateGameBoard: a 20 x 20 board late in a game, for the game world's
// allocation test (tests/game/level_lategame_test.cpp) and for
// bench/bench_game and bench/bench_render, which compile this source too (it
// needs neither GoogleTest nor a window).
//
// The player holds the first fourteen columns with about 150 buildings:
// broken walls of upgraded single-target and area towers, mines and tulben
// fields; four burrows in the late waves stand in the free columns; 200
// enemies (a third of them armoured, with the health of the late waves)
// walk towards the base. Bursts of particles come from the fight itself
// and from refill, which keeps the enemies and the live particles topped
// up so that a long run stays representative.
//
// build expects a level without a board, with its counters at 0 (a new
// level), and the game's generator seeded by the caller; the level owns
// everything built. Main thread only.
#pragma once

#include "game/field.h"

namespace Game {
class Level;
} // namespace Game

class LateGameBoard {
public:
    static constexpr int SIZE = 20;
    static constexpr int ENEMIES = 200;
    static constexpr int PARTICLES = 300;

    // The rules of such a game: enemy spawning, upkeep, enemies preferring
    // tulbens and avoiding towers, trampling; no building costs, no loss of
    // health (the base stands), no expansion (the board keeps its shape).
    static int rules();
    // Builds the board, the buildings and the enemies; false when one of
    // them could not be made.
    bool build(Game::Level& level);
    // New enemies on the far columns until ENEMIES live, and a burst when
    // fewer than PARTICLES particles live.
    void refill(Game::Level& level);
    static int livingEnemies(const Game::Level& level);
    static int liveParticles(const Game::Level& level);

private:
    void sendEnemy(Game::Level& level);
    // The next field enemies are sent from, cycling over the far columns.
    Game::FieldPos nextSendingField();

    int sent = 0;
};
