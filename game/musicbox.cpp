/*
 * Turns a melody string into note samples: update accumulates scaled time, spends one TICK per
 * call, counts down any pending wait, then reads one character and advances a looping position.
 * Digits set the wait, while note letters map through noteForLetter to an index, optionally
 * shifted by ALTERNATIVE_OFFSET, which noteFileName turns into a sample path for the sink.
 */
#include "game/musicbox.h"

#include "engine/debug/log.h"
#include "game/random.h"

#include <utility>

namespace Game {

MusicBox::MusicBox()
    : MusicBox(Sink {})
{
}

MusicBox::MusicBox(Sink sink)
    : sink(soundSinkOrDefault(std::move(sink)))
{
}

MusicBox::~MusicBox() { }

int MusicBox::noteForLetter(char c)
{
    switch (c) {
    case 'C':
        return 0;
    case 'D':
        return 1;
    case 'E':
        return 2;
    case 'F':
        return 3;
    case 'G':
        return 4;
    case 'A':
        return 5;
    case 'H':
        return 6;
    default:
        return NO_NOTE;
    }
}

std::string MusicBox::noteFileName(unsigned index)
{
    static const char* const files[] = {
        "sounds/note_1c.ogg",
        "sounds/note_1d.ogg",
        "sounds/note_1e.ogg",
        "sounds/note_1f.ogg",
        "sounds/note_1g.ogg",
        "sounds/note_2a.ogg",
        "sounds/note_2b.ogg",
        "sounds/note_1c_c.ogg",
        "sounds/note_1d_c.ogg",
        "sounds/note_1e_c.ogg",
        "sounds/note_1f_c.ogg",
        "sounds/note_1g_c.ogg",
        "sounds/note_2a_c.ogg",
        "sounds/note_2b_c.ogg",
    };
    // An index past the table falls back to the first sample rather than reading beyond it.
    if (index >= sizeof(files) / sizeof(files[0]))
        return files[0];
    return files[index];
}

void MusicBox::update(float dt)
{
    time += dt * speed;
    if (time < TICK)
        return;
    time -= TICK;

    if (wait > 0) {
        --wait;
        return;
    }

    // The melody may have been replaced by a shorter one since the last
    // tick; start it from the beginning then.
    if (position >= melody.size())
        position = 0;
    if (melody.empty())
        return;

    char c = melody[position];
    ++position;
    if (position >= melody.size())
        position = 0;

    if (c >= '1' && c <= '9') {
        // For example "3" makes the next three ticks return at the wait check before the character
        // after it is read.
        wait = c - '0';
        Log::debug(LOG_HERE, "wait: %d", wait);
        return;
    }

    int note = noteForLetter(c);
    if (note == NO_NOTE)
        return;
    // Alternative samples sit seven entries later in the table, so note 2 becomes index 9.
    int offset = chance >= Random::fraction() ? ALTERNATIVE_OFFSET : 0;
    Log::debug(LOG_HERE, "off: %d", offset);
    sink(noteFileName(static_cast<unsigned>(note + offset)), VOLUME);
}

} // namespace Game
