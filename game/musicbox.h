// MusicBox: plays a melody from short note samples, one step per tick.
//
// The melody is text: the letters "A" to "H" are notes ("B" is a rest), a
// digit "1" to "9" skips that many further ticks, anything else is a silent
// tick. A tick comes every 0.15 s of game time (at most one per update, the
// remainder carries over) and the melody loops. Each note plays its normal
// sample or, with probability `chance`, its alternative one, at volume 32.
//
// Needs: the sound player (the default sink), the game's random generator
// and the log.
#pragma once

#include "game/soundsink.h"

#include <cstdint>
#include <string>

namespace Game {

class MusicBox {
public:
    // Where the box sends a note: the sample file and its volume. The
    // default plays it through the sound player.
    using Sink = SoundSink;

    static constexpr float TICK = 0.15f;
    static constexpr int VOLUME = 32;
    static constexpr int NO_NOTE = 14;
    static constexpr int ALTERNATIVE_OFFSET = 7;

    MusicBox();
    explicit MusicBox(Sink sink);
    virtual ~MusicBox();

    // Banks dt (scaled by speed) and takes at most one tick.
    void update(float dt);

    // The note (0..6) of a letter; NO_NOTE for "B" and anything outside
    // "A".."H".
    static int noteForLetter(char c);
    // The sample of a file index: note + 7 for the alternative timbre.
    static std::string noteFileName(unsigned index);

    float speed = 1.0f;
    float time = 0.0f;
    uint32_t position = 0;
    int wait = 0;
    std::string melody;
    float chance = 0.0f;

private:
    Sink sink;
};

} // namespace Game
