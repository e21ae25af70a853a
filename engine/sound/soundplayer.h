// SoundPlayer: the process-wide sound player.
//
// Starts SDL2_mixer with OGG support on a 16-bit stereo device, plays short
// samples on the first free mixer channel and keeps every sample it loaded
// in a cache by file name for its whole life (samples are read straight from
// their files). It also plays one looping music track with fade-in and
// fade-out; a track asked for while another one fades out waits until
// startPendingMusic() finds the music stopped.
//
// Needs: SDL2 (the audio part may be started by init itself), SDL2_mixer,
// the log, and the resource lookup (Resource::getRW) for music, which may
// come from an archive. Call it from the main thread only; the mixer plays
// on its own audio thread.
#pragma once

#include <SDL2/SDL_mixer.h>

#include <map>
#include <string>

class SoundPlayer {
public:
    // Allocates the mixer channels; Mix_AllocateChannels unless a test
    // swaps it.
    using ChannelAllocator = int (*)(int channels);

    // The singleton, made on first use and never deleted.
    static SoundPlayer* getInstance();

    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts the mixer and opens the device at the given sampling rate with
    // the given number of channels. False (after error lines) on failure.
    bool init(int channels, int rate);
    // Closes the device and the mixer; cached samples stay allocated.
    void close();

    // The cached sample of a file, loading it on first use; null when it
    // cannot be loaded (nothing is cached then).
    Mix_Chunk* loadSample(const std::string& file);
    // Plays a sample once plus `loops` more times on the first free channel
    // at `volume` (0..128). The channel argument is only logged.
    void play(const std::string& file, int volume, int channel, int loops);

    // Plays a track looping for ever, with a fade-in when fadeInMs is not 0.
    // When music plays and fadeOutMs is not 0 the current track fades out
    // first and the new one waits for startPendingMusic().
    void music(const std::string& file, int fadeInMs, int fadeOutMs);
    // Starts the waiting track once no music plays.
    void startPendingMusic();
    // Fades the music out over fadeOutMs, or halts it at once for 0; the
    // track stays loaded.
    void stopMusic(int fadeOutMs);

    bool isSoundOn() const { return soundOn; }
    bool isMusicOn() const { return musicOn; }
    void setSoundOn(bool on) { soundOn = on; }
    void setMusicOn(bool on) { musicOn = on; }

    // Test seam: replaces the channel allocation used by init (null restores
    // Mix_AllocateChannels).
    void setChannelAllocator(ChannelAllocator allocator);

private:
    std::map<std::string, Mix_Chunk*> samples;
    Mix_Music* track = nullptr;
    int pendingFadeIn = 0;
    std::string pendingTrack;
    bool soundOn = true;
    bool musicOn = true;
    ChannelAllocator allocateChannels;
};
