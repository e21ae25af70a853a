// SoundSink: where the game sends the samples it plays, the sample file and
// its volume: the interface's click and error sounds, the level's sounds
// after a building and the music box's notes all go through one. Each owner
// (a state, the level, the music box) keeps its own copy, so that a test can
// record what would have played without a sound device. An empty sink means
// the default, which plays through the sound player on the first free
// channel, once.
//
// Needs: the sound player (the default only). Main thread only.
#pragma once

#include <functional>
#include <string>

namespace Game {

using SoundSink = std::function<void(const std::string& file, int volume)>;

// The interface's and the level's samples, at the volume they play with.
constexpr const char* CLICK_SOUND = "sounds/gui_click.ogg";
constexpr const char* ERROR_SOUND = "sounds/gui_error.ogg";
constexpr int SOUND_VOLUME = 128;

// The sink itself, or the sound player's one when it is empty.
SoundSink soundSinkOrDefault(SoundSink sink);

} // namespace Game
