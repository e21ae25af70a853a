// SoundSink: where the interface sends the samples it plays (the click of a
// widget that took a click, the error sound of a refused action): the sample
// file and its volume. States take one so that a test can record what would
// have played without a sound device; an empty sink means the default, which
// plays through the sound player on the first free channel, once.
#pragma once

#include <functional>
#include <string>

namespace Game::UI {

using SoundSink = std::function<void(const std::string& file, int volume)>;

// The samples the states play, at the volume every caller passes.
constexpr const char* CLICK_SOUND = "sounds/gui_click.ogg";
constexpr const char* ERROR_SOUND = "sounds/gui_error.ogg";
constexpr int SOUND_VOLUME = 128;

// The sink itself, or the sound player's one when it is empty.
SoundSink soundSinkOrDefault(SoundSink sink);

} // namespace Game::UI
