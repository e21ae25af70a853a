/*
 * Supplies the default sink: an empty function is replaced by one that plays the file at the given
 * volume through the sound player.
 */
#include "game/soundsink.h"

#include "engine/sound/soundplayer.h"

#include <utility>

namespace Game {

namespace {

void playThroughSoundPlayer(const std::string& file, int volume)
{
    SoundPlayer::getInstance()->play(file, volume, -1, 0);
}

} // namespace

SoundSink soundSinkOrDefault(SoundSink sink)
{
    return sink ? std::move(sink) : SoundSink(playThroughSoundPlayer);
}

} // namespace Game
