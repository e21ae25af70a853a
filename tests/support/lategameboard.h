// LateGameBoard: a board late in a game, 20 x 20 unless told otherwise, for
// the game world's allocation test (tests/game/level_lategame_test.cpp) and
// for bench/bench_game and bench/bench_render, which compile this source too
// (it needs neither GoogleTest nor a window).
//
// On 20 x 20 the player holds the first fourteen columns with about 150
// buildings: broken walls of upgraded single-target and area towers, mines
// and tulben fields; four burrows in the late waves stand in the free
// columns; 200 enemies (a third of them armoured, with the health of the
// late waves) walk towards the base. Bursts of particles come from the fight
// itself and from refill, which keeps the enemies and the live particles
// topped up so that a long run stays representative. A board of another
// size keeps the same pattern over its first seven tenths of columns, its
// burrows on the same lattice in the free columns, and enemies and
// particles in proportion to its area.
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
    // The default size, and the enemies and live particles kept on it.
    static constexpr int SIZE = 20;
    static constexpr int ENEMIES = 200;
    static constexpr int PARTICLES = 300;

    // A board of size x size fields (at least 10).
    explicit LateGameBoard(int size = SIZE);

    // The rules of such a game: enemy spawning, upkeep, enemies preferring
    // tulbens and avoiding towers, trampling; no building costs, no loss of
    // health (the base stands), no expansion (the board keeps its shape).
    static int rules();
    // Builds the board, the buildings and the enemies; false when one of
    // them could not be made.
    bool build(Game::Level& level);
    // New enemies on the far columns until enemies() live, and a burst when
    // fewer than particles() particles live.
    void refill(Game::Level& level);
    int size() const { return side; }
    // ENEMIES and PARTICLES in proportion to the board's area.
    int enemies() const;
    int particles() const;
    static int livingEnemies(const Game::Level& level);
    static int liveParticles(const Game::Level& level);

private:
    // What stands on a player field (a Turret type), or -1 for nothing.
    int typeAt(int x, int y) const;
    bool buildPlayerSide(Game::Level& level) const;
    bool buildBurrows(Game::Level& level) const;
    static bool buildBurrow(Game::Level& level, const Game::FieldPos& pos);
    void sendEnemy(Game::Level& level);
    // The next field enemies are sent from, cycling over the far columns.
    Game::FieldPos nextSendingField();

    int side;
    // The player's columns, and the first column enemies are sent from.
    int playerColumns;
    int enemyColumn;
    int sent = 0;
};
