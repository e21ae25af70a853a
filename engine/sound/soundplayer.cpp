#include "engine/sound/soundplayer.h"

#include "engine/debug/log.h"
#include "engine/io/resource.h"

#include <SDL2/SDL.h>

namespace {

SoundPlayer* instance = nullptr;

int mixAllocateChannels(int channels) { return Mix_AllocateChannels(channels); }

// The lowest channel that plays nothing, as Mix_PlayChannel(-1, ...) would
// pick it; -1 when every channel is busy. Only the main thread starts
// sounds, so a free channel stays free until we start one on it.
int firstFreeChannel()
{
    int count = Mix_AllocateChannels(-1);
    for (int i = 0; i < count; ++i) {
        if (!Mix_Playing(i))
            return i;
    }
    return -1;
}

} // namespace

SoundPlayer* SoundPlayer::getInstance()
{
    if (!instance)
        instance = new SoundPlayer();
    return instance;
}

SoundPlayer::SoundPlayer()
    : allocateChannels(mixAllocateChannels)
{
}

SoundPlayer::~SoundPlayer()
{
    for (auto& entry : samples)
        Mix_FreeChunk(entry.second);
    samples.clear();
    if (track) {
        Mix_FreeMusic(track);
        track = nullptr;
    }
}

void SoundPlayer::setChannelAllocator(ChannelAllocator allocator)
{
    allocateChannels = allocator ? allocator : mixAllocateChannels;
}

bool SoundPlayer::init(int channels, int rate)
{
    Log::info(LOG_HERE, "SoundPlayer.init: Startowanie dzwieku...");
    Log::debug(LOG_HERE, "SoundPlayer.init: [channels: %d][sampling: %d]", channels, rate);

    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        Log::error(LOG_HERE, "SoundPlayer.init: Nie udalo sie uruchomic SDL_Mixera");
        Log::error(LOG_HERE, "SoundPlayer.init: %s", SDL_GetError());
        return false;
    }

    Log::debug(LOG_HERE, "SoundPlayer.init: Sterowniki:");
    int drivers = SDL_GetNumAudioDrivers();
    for (int i = 0; i < drivers; ++i)
        Log::debug(LOG_HERE, "SoundPlayer.init:     [%2d]: %s", i, SDL_GetAudioDriver(i));

    Log::debug(LOG_HERE, "SoundPlayer.init: Urzadzenia:");
    int devices = SDL_GetNumAudioDevices(0);
    for (int i = 0; i < devices; ++i) {
        const char* name = SDL_GetAudioDeviceName(i, 0);
        Log::debug(LOG_HERE, "SoundPlayer.init:     [%2d]: %s", i, name ? name : "");
    }

    if (Mix_OpenAudio(rate, AUDIO_S16SYS, 2, 2048) != 0) {
        Log::error(LOG_HERE, "SoundPlayer.init: Nie udalo sie uruchomic dzwieku");
        Log::error(LOG_HERE, "SoundPlayer.init: %s", SDL_GetError());
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::debug(LOG_HERE, "SoundPlayer.init: Wybrany sterownik: %s", driver ? driver : "");

    int got = allocateChannels(channels);
    if (got != channels) {
        if (got <= 0) {
            Log::error(
                LOG_HERE, "SoundPlayer.init: Nie udalo sie zaalokowac zadanej liczby kanalow (%d)", channels);
            Log::error(LOG_HERE, "SoundPlayer.init: %s", SDL_GetError());
            return false;
        }
        Log::warning(LOG_HERE, "SoundPlayer.init: Zadano %u kanalow, otrzymano %d",
            static_cast<unsigned>(channels), got);
    }

    Log::ok(LOG_HERE, "SoundPlayer.init: Uruchomiono dzwiek");
    return true;
}

void SoundPlayer::close()
{
    Mix_CloseAudio();
    Mix_Quit();
}

Mix_Chunk* SoundPlayer::loadSample(const std::string& file)
{
    auto found = samples.find(file);
    if (found != samples.end())
        return found->second;

    Mix_Chunk* sample = nullptr;
    SDL_RWops* stream = SDL_RWFromFile(file.c_str(), "rb");
    if (stream)
        sample = Mix_LoadWAV_RW(stream, 1);
    if (!sample) {
        Log::error(LOG_HERE, "SoundPlayer.loadSample: Nie udalo sie wczytac dzwieku \"%s\"", file.c_str());
        Log::error(LOG_HERE, "SoundPlayer.loadSample: %s", SDL_GetError());
        return nullptr;
    }
    samples[file] = sample;
    return sample;
}

void SoundPlayer::play(const std::string& file, int volume, int channel, int loops)
{
    if (!soundOn)
        return;
    Mix_Chunk* sample = loadSample(file);
    if (!sample)
        return;

    // The volume goes onto the channel before the sample starts: once it
    // plays, the audio thread may mix its first chunk at any moment.
    // (A negative volume would only query the channel, keeping whatever
    // the last sound on it asked for.)
    int target = firstFreeChannel();
    int playing = -1;
    if (target >= 0) {
        Mix_Volume(target, volume < 0 ? 0 : volume);
        playing = Mix_PlayChannelTimed(target, sample, loops, -1);
    }
    if (playing < 0) {
        Log::error(LOG_HERE, "SoundPlayer.play: Nie udalo sie uruchomic dzwieku \"%s\"", file.c_str());
        return;
    }
    Log::debug(LOG_HERE, "SoundPlayer.play: Odtwarzanie \"%s\", kanal %d, glosnosc %d, petle %d",
        file.c_str(), channel, volume, loops);
}

void SoundPlayer::music(const std::string& file, int fadeInMs, int fadeOutMs)
{
    if (!musicOn)
        return;
    Log::info(LOG_HERE, "SoundPlayer.music: Odtwarzanie muzyki \"%s\"", file.c_str());

    if (Mix_PlayingMusic()) {
        if (fadeOutMs != 0) {
            Log::debug(
                LOG_HERE, "SoundPlayer.music: Muzyka gra (fadeout %ums)", static_cast<unsigned>(fadeOutMs));
            pendingFadeIn = fadeInMs;
            pendingTrack = file;
            Mix_FadeOutMusic(fadeOutMs);
            return;
        }
        Log::debug(LOG_HERE, "SoundPlayer.music: Muzyka gra, zatrzymywanie");
        Mix_HaltMusic();
    }

    // This track is the latest request: a track still waiting for a fade-out
    // must not come back later over it.
    pendingTrack.clear();
    pendingFadeIn = 0;

    if (track) {
        Mix_FreeMusic(track);
        track = nullptr;
    }

    // Music may come from an archive entry as well as from a plain file.
    SDL_RWops* stream = Resource::getRW(file);
    track = stream ? Mix_LoadMUS_RW(stream, 1) : nullptr;
    if (!track) {
        Log::error(LOG_HERE, "SoundPlayer.music: Nie udalo sie wczytac pliku muzyki \"%s\"", file.c_str());
        return;
    }
    if (fadeInMs != 0)
        Mix_FadeInMusic(track, -1, fadeInMs);
    else
        Mix_PlayMusic(track, -1);
}

void SoundPlayer::startPendingMusic()
{
    if (pendingTrack.empty() || Mix_PlayingMusic())
        return;
    // Copies: music() clears the pending request once it starts the track.
    std::string file = pendingTrack;
    int fadeIn = pendingFadeIn;
    music(file, fadeIn, 0);
}

void SoundPlayer::stopMusic(int fadeOutMs)
{
    if (fadeOutMs != 0)
        Mix_FadeOutMusic(fadeOutMs);
    else
        Mix_HaltMusic();
}
