// The sound player on SDL's dummy audio driver: start-up and its log,
// samples, the cache, channels and volumes, and the music track.
#include "engine/io/resource.h"
#include "engine/sound/soundplayer.h"
#include "support/archivewriter.h"
#include "support/logcapture.h"
#include "tests/engine/sound/soundfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace soundtest;

using SoundPlayerTest = SoundFixture;

// Prefix of the first line loadSample logs when a file cannot be read; the tests append the file
// name and a closing quote.
const char* const kMissingError = "ERR: SoundPlayer.loadSample: Nie udalo sie wczytac dzwieku \"";

// compare stops at the end of a shorter text and then reports a difference, so a text shorter than
// the prefix never matches.
bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// getInstance makes one shared player and returns the same pointer on every later call. It is a
// different object from the fixture's own player, and it starts with both sound and music switched
// on.
TEST_F(SoundPlayerTest, InstanceIsMadeOnce)
{
    SoundPlayer* first = SoundPlayer::getInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SoundPlayer::getInstance(), first);
    EXPECT_TRUE(first->isSoundOn());
    EXPECT_TRUE(first->isMusicOn());
}

// Each case builds a fresh player and closes everything with TearDown, so the second case opens
// the mixer from nothing. The fixture's own TearDown after the test then finds the mixer already
// closed.
TEST_F(SoundPlayerTest, InitOpensStereo16BitAndLogsEveryStep)
{
    struct Case {
        int channels;
        int rate;
    } cases[] = { { 32, 44100 }, { 8, 22050 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        player = std::make_unique<SoundPlayer>();
        // Mask 31 lets the DBG lines through; the tests that use 15 see none of them.
        LogCapture cap(31);
        ASSERT_TRUE(open(c.channels, c.rate));

        std::vector<std::string> expected = {
            "INFO: SoundPlayer.init: Startowanie dzwieku...",
            "DBG: SoundPlayer.init: [channels: " + std::to_string(c.channels)
                + "][sampling: " + std::to_string(c.rate) + "]",
            "DBG: SoundPlayer.init: Sterowniki:",
        };
        // The expected driver and device lists are built from SDL's own answers in the same
        // "[%2d]: name" form, so the test does not depend on the machine; 0 asks for playback
        // devices, not capture devices.
        char line[256];
        for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
            snprintf(line, sizeof line, "DBG: SoundPlayer.init:     [%2d]: %s", i, SDL_GetAudioDriver(i));
            expected.push_back(line);
        }
        expected.push_back("DBG: SoundPlayer.init: Urzadzenia:");
        for (int i = 0; i < SDL_GetNumAudioDevices(0); ++i) {
            snprintf(
                line, sizeof line, "DBG: SoundPlayer.init:     [%2d]: %s", i, SDL_GetAudioDeviceName(i, 0));
            expected.push_back(line);
        }
        // The player logs the driver SDL picked, which is the dummy driver in these tests.
        expected.push_back("DBG: SoundPlayer.init: Wybrany sterownik: dummy");
        expected.push_back("OK: SoundPlayer.init: Uruchomiono dzwiek");
        EXPECT_EQ(cap.messages(), expected);

        int rate = 0, channels = 0;
        Uint16 format = 0;
        // Mix_QuerySpec returns nonzero only while the mixer is open. The 2 is stereo output; the
        // requested count shows up instead as mixing channels through Mix_AllocateChannels(-1).
        ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
        EXPECT_EQ(rate, c.rate);
        EXPECT_EQ(format, AUDIO_S16SYS);
        EXPECT_EQ(channels, 2);
        EXPECT_EQ(Mix_AllocateChannels(-1), c.channels);
        // Mix_Init(0) only reports the decoders already started, so this checks that the player
        // started Ogg support.
        EXPECT_NE(Mix_Init(0) & MIX_INIT_OGG, 0);
        TearDown();
    }
}

TEST_F(SoundPlayerTest, InitFailsWhenNoDeviceOpens)
{
    const char* previous = getenv("SDL_AUDIODRIVER");
    std::string saved = previous ? previous : "";
    // An unknown driver name makes opening fail. The variable is restored right after init, before
    // any check can end the test.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture cap(31);
    bool started = player->init(32, 44100);
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);

    EXPECT_FALSE(started);
    std::vector<std::string> messages = cap.messages();
    ASSERT_GE(messages.size(), 2u);
    // The fixed failure line comes second to last, followed by a line with SDL's own error text,
    // which must not be empty.
    EXPECT_EQ(messages[messages.size() - 2], "ERR: SoundPlayer.init: Nie udalo sie uruchomic dzwieku");
    EXPECT_TRUE(startsWith(messages.back(), "ERR: SoundPlayer.init: ")) << messages.back();
    EXPECT_GT(messages.back().size(), std::string("ERR: SoundPlayer.init: ").size());
    EXPECT_FALSE(cap.has("OK: SoundPlayer.init: Uruchomiono dzwiek"));
}

// Allocators with the ChannelAllocator signature that ignore the requested count and give the
// mixer 5 or 0 channels.
int fiveChannels(int) { return Mix_AllocateChannels(5); }
int noChannels(int) { return Mix_AllocateChannels(0); }

TEST_F(SoundPlayerTest, InitWithFewerChannelsWarnsWithNoneFails)
{
    struct Case {
        SoundPlayer::ChannelAllocator allocator;
        bool started;
        std::vector<std::string> lines;
    } cases[] = {
        { fiveChannels, true,
            { "WARN: SoundPlayer.init: Zadano 32 kanalow, otrzymano 5",
                "OK: SoundPlayer.init: Uruchomiono dzwiek" } },
        { noChannels, false,
            { "ERR: SoundPlayer.init: Nie udalo sie zaalokowac zadanej liczby kanalow (32)" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.started);
        player = std::make_unique<SoundPlayer>();
        player->setChannelAllocator(c.allocator);
        LogCapture cap(15);
        EXPECT_EQ(open(32, 44100), c.started);
        // Traced: with 5 channels the log holds the start line, the warning and the OK line, 1 +
        // 2. With none it holds the start line, the allocation error and SDL's error text, 1 + 2.
        std::vector<std::string> messages = cap.messages();
        // The information line of the start, then the outcome.
        ASSERT_EQ(messages.size(), c.lines.size() + (c.started ? 1 : 2));
        EXPECT_EQ(messages[0], "INFO: SoundPlayer.init: Startowanie dzwieku...");
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(messages[i + 1], c.lines[i]);
        if (!c.started) {
            EXPECT_TRUE(startsWith(messages.back(), "ERR: SoundPlayer.init: "));
        }
        TearDown();
    }
}

TEST_F(SoundPlayerTest, MissingOrBrokenFileLogsOnEveryTryAndIsNotCached)
{
    ASSERT_TRUE(open());
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string missing = dir.file("note.ogg");
    std::string broken = dir.write("broken.ogg", "OggS but not really an Ogg Vorbis stream");
    ASSERT_FALSE(broken.empty());

    // A missing file and one that is not a real Ogg Vorbis stream fail the same way. Each of the
    // two tries logs both lines again, so a failure is not stored in the cache.
    for (const std::string& file : { missing, broken }) {
        SCOPED_TRACE(file);
        for (int attempt = 0; attempt < 2; ++attempt) {
            LogCapture cap(31);
            player->play(file, 128, -1, 0);
            std::vector<std::string> messages = cap.messages();
            ASSERT_EQ(messages.size(), 2u);
            EXPECT_EQ(messages[0], kMissingError + file + "\"");
            EXPECT_TRUE(startsWith(messages[1], "ERR: SoundPlayer.loadSample: "));
            EXPECT_GT(messages[1].size(), std::string("ERR: SoundPlayer.loadSample: ").size());
        }
        EXPECT_EQ(Mix_Playing(-1), 0);
    }

    // Once the file is there, the same name loads: the failure was not kept.
    ASSERT_TRUE(copyFile(testSound("tone.ogg"), missing));
    // Once the file exists under the same name, loading succeeds without any log line.
    LogCapture cap(31);
    EXPECT_NE(player->loadSample(missing), nullptr);
    EXPECT_TRUE(cap.messages().empty());
}

TEST_F(SoundPlayerTest, SecondPlayUsesTheCacheNotTheDisk)
{
    ASSERT_TRUE(open());
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string file = dir.file("click.ogg");
    ASSERT_TRUE(copyFile(testSound("tone.ogg"), file));

    Mix_Chunk* loaded = player->loadSample(file);
    ASSERT_NE(loaded, nullptr);
    // Deleting the file shows that the next load and both plays come from the cache, since a read
    // from disk would now fail.
    ASSERT_EQ(std::remove(file.c_str()), 0);

    LogCapture cap(31);
    EXPECT_EQ(player->loadSample(file), loaded);
    player->play(file, 128, -1, 0);
    player->play(file, 128, -1, 0);
    std::string line = "DBG: SoundPlayer.play: Odtwarzanie \"" + file + "\", kanal -1, glosnosc 128, petle 0";
    // Only the debug play lines appear, with no load lines, and the two plays take two channels.
    EXPECT_EQ(cap.messages(), std::vector<std::string>({ line, line }));
    EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(SoundPlayerTest, FullChannelsDropTheSound)
{
    ASSERT_TRUE(open(32, 44100));
    std::string file = testSound("long.ogg");
    // long.ogg lasts about three seconds, so all 32 channels are still busy when the 33rd play
    // comes.
    for (int i = 0; i < 32; ++i)
        player->play(file, 128, -1, 0);
    ASSERT_EQ(Mix_Playing(-1), 32);

    LogCapture cap(31);
    player->play(file, 128, -1, 0);
    EXPECT_EQ(cap.messages(),
        std::vector<std::string>(
            { "ERR: SoundPlayer.play: Nie udalo sie uruchomic dzwieku \"" + file + "\"" }));
    // The extra sound is dropped with an error, and no playing sound is cut off to make room.
    EXPECT_EQ(Mix_Playing(-1), 32);
}

TEST_F(SoundPlayerTest, EachSoundPlaysAtItsOwnVolume)
{
    ASSERT_TRUE(open(4, 44100));
    std::string file = testSound("long.ogg");
    const int volumes[] = { 128, 32, 0, 77 };
    LogCapture cap(31);
    // With channel -1 the mixer takes the first free channel, so the four volumes land on channels
    // 0 to 3 in order.
    for (int volume : volumes)
        player->play(file, volume, -1, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Mix_Playing(i), 1) << i;
        EXPECT_EQ(Mix_Volume(i, -1), volumes[i]) << i;
    }
    // The shared sample keeps its own full volume, so one play cannot
    // change another that is still sounding.
    EXPECT_EQ(Mix_VolumeChunk(player->loadSample(file), -1), MIX_MAX_VOLUME);
    EXPECT_TRUE(
        cap.has("DBG: SoundPlayer.play: Odtwarzanie \"" + file + "\", kanal -1, glosnosc 32, petle 0"));

    // A channel used again takes the new volume.
    Mix_HaltChannel(0);
    // Channel 0 was just halted. The log keeps the requested channel 7 and 2 loops, and the sound
    // is found on channel 0 at volume 5.
    player->play(file, 5, 7, 2);
    EXPECT_EQ(Mix_Playing(0), 1);
    EXPECT_EQ(Mix_Volume(0, -1), 5);
    EXPECT_TRUE(cap.has("DBG: SoundPlayer.play: Odtwarzanie \"" + file + "\", kanal 7, glosnosc 5, petle 2"));
    // A volume below the range is silence, not the last volume of the channel.
    Mix_HaltChannel(1);
    // Mix_Volume with a negative volume only reports the current one, so -3 must become 0;
    // otherwise channel 1 would keep its old 32.
    player->play(file, -3, -1, 0);
    EXPECT_EQ(Mix_Playing(1), 1);
    EXPECT_EQ(Mix_Volume(1, -1), 0);
}

TEST_F(SoundPlayerTest, SoundSwitchOffPlaysAndLoadsNothing)
{
    ASSERT_TRUE(open());
    player->setSoundOn(false);
    LogCapture cap(31);
    // With sound off, play returns before loading anything: not even the missing file logs an
    // error.
    player->play(testSound("tone.ogg"), 128, -1, 0);
    player->play("sounds/nothing-here.ogg", 128, -1, 0);
    EXPECT_TRUE(cap.messages().empty());
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// --- Music ---

double playingDuration() { return Mix_MusicDuration(nullptr); }

TEST_F(SoundPlayerTest, MusicLoopsAndIsReplacedAtOnceWithoutFadeOut)
{
    ASSERT_TRUE(open());
    std::string first = testSound("long.ogg");
    std::string second = testSound("tone.ogg");

    LogCapture cap(31);
    // Loading goes through Resource, whose debug line shows the plain-file branch.
    player->music(first, 0, 0);
    EXPECT_EQ(cap.messages(),
        std::vector<std::string>({
            "INFO: SoundPlayer.music: Odtwarzanie muzyki \"" + first + "\"",
            "DBG: Resource.getRW: File",
        }));
    ASSERT_TRUE(Mix_PlayingMusic());
    // Durations tell the tracks apart: long.ogg lasts about 3 s and tone.ogg about 0.1 s.
    EXPECT_NEAR(playingDuration(), 3.0, 0.05);

    cap.clear();
    // With no fade-out, the playing track is stopped at once and the new one starts within the
    // same call.
    player->music(second, 0, 0);
    EXPECT_EQ(cap.messages(),
        std::vector<std::string>({
            "INFO: SoundPlayer.music: Odtwarzanie muzyki \"" + second + "\"",
            "DBG: SoundPlayer.music: Muzyka gra, zatrzymywanie",
            "DBG: Resource.getRW: File",
        }));
    ASSERT_TRUE(Mix_PlayingMusic());
    EXPECT_NEAR(playingDuration(), 0.1, 0.05);
    // The short track loops for ever instead of ending.
    SDL_Delay(300);
    EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(SoundPlayerTest, TrackWaitsForTheFadeOutThenFadesIn)
{
    ASSERT_TRUE(open());
    std::string first = testSound("long.ogg");
    std::string second = testSound("tone.ogg");
    player->music(first, 0, 0);
    ASSERT_TRUE(Mix_PlayingMusic());

    LogCapture cap(31);
    // The log names 300 ms as the fade-out, so the new track has to wait until the old one ends.
    player->music(second, 400, 300);
    EXPECT_EQ(cap.messages(),
        std::vector<std::string>({
            "INFO: SoundPlayer.music: Odtwarzanie muzyki \"" + second + "\"",
            "DBG: SoundPlayer.music: Muzyka gra (fadeout 300ms)",
        }));
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);

    // Nothing new starts while the old track fades out.
    cap.clear();
    // startPendingMusic does nothing while the old track is still fading, and the old track's
    // duration is still the one reported.
    player->startPendingMusic();
    EXPECT_TRUE(cap.messages().empty());
    EXPECT_NEAR(playingDuration(), 3.0, 0.05);

    ASSERT_TRUE(waitFor([] { return !Mix_PlayingMusic(); }, 3000));
    // Once the old track has ended, the waiting one starts, logs its name again and fades in.
    player->startPendingMusic();
    EXPECT_EQ(cap.messages(),
        std::vector<std::string>({
            "INFO: SoundPlayer.music: Odtwarzanie muzyki \"" + second + "\"",
            "DBG: Resource.getRW: File",
        }));
    ASSERT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_IN);
    EXPECT_NEAR(playingDuration(), 0.1, 0.05);

    // Once started, the waiting track is done with: stopping the music
    // keeps it stopped.
    player->stopMusic(0);
    cap.clear();
    // The started track no longer waits, so after stopMusic(0) this call brings nothing back.
    player->startPendingMusic();
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_TRUE(cap.messages().empty());
}

TEST_F(SoundPlayerTest, StopMusicFadesOrHaltsAndKeepsTheTrack)
{
    ASSERT_TRUE(open());
    std::string file = testSound("long.ogg");
    player->music(file, 0, 0);
    // A positive time fades the music out; 0 halts it at once.
    player->stopMusic(200);
    EXPECT_EQ(Mix_FadingMusic(), MIX_FADING_OUT);
    ASSERT_TRUE(waitFor([] { return !Mix_PlayingMusic(); }, 3000));

    player->music(file, 0, 0);
    ASSERT_TRUE(Mix_PlayingMusic());
    player->stopMusic(0);
    EXPECT_FALSE(Mix_PlayingMusic());
    // No track waits, so nothing comes back.
    player->startPendingMusic();
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(SoundPlayerTest, MissingMusicFileLeavesNoTrack)
{
    ASSERT_TRUE(open());
    player->music(testSound("tone.ogg"), 0, 0);
    ASSERT_TRUE(Mix_PlayingMusic());

    LogCapture cap(15);
    // A name that does not load also stops the old track and logs an error, leaving no music
    // playing.
    player->music("music/none.ogg", 0, 0);
    EXPECT_EQ(cap.messages(),
        std::vector<std::string>({
            "INFO: SoundPlayer.music: Odtwarzanie muzyki \"music/none.ogg\"",
            "ERR: SoundPlayer.music: Nie udalo sie wczytac pliku muzyki \"music/none.ogg\"",
        }));
    EXPECT_FALSE(Mix_PlayingMusic());
    // The old track was freed once; stopping, replacing and destroying the
    // player must not free it again.
    player->stopMusic(0);
    // These calls after the failure must not touch the freed track, and a later valid track plays
    // normally.
    player->music("music/none.ogg", 0, 0);
    player->music(testSound("tone.ogg"), 0, 0);
    EXPECT_TRUE(Mix_PlayingMusic());
}

// Returns the whole file as bytes, or an empty string if the file cannot be opened.
std::string readAll(const std::string& path)
{
    std::string bytes;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return bytes;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        bytes.append(buffer, got);
    std::fclose(in);
    return bytes;
}

TEST_F(SoundPlayerTest, MusicPlaysFromAnArchiveEntry)
{
    ASSERT_TRUE(open());
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    std::string archive = dir.write(
        "music.crs", ArchiveWriter().add("music/theme.ogg", readAll(testSound("long.ogg"))).bytes());
    ASSERT_FALSE(archive.empty());

    LogCapture cap(31);
    // "archive:entry" names an entry inside an archive, and Resource logs its archive branch
    // instead of the plain-file one.
    player->music(archive + ":music/theme.ogg", 0, 0);
    EXPECT_TRUE(cap.has("DBG: Resource.getRW: Resfile"));
    EXPECT_FALSE(cap.has(
        "ERR: SoundPlayer.music: Nie udalo sie wczytac pliku muzyki \"" + archive + ":music/theme.ogg\""));
    ASSERT_TRUE(Mix_PlayingMusic());
    EXPECT_NEAR(playingDuration(), 3.0, 0.05);
    // The track reading from the archive is halted and the player freed before Resource::clear is
    // called.
    Mix_HaltMusic();
    player.reset();
    Resource::clear();
}

TEST_F(SoundPlayerTest, MusicSwitchOffChangesNothing)
{
    ASSERT_TRUE(open());
    player->setMusicOn(false);
    LogCapture cap(31);
    player->music(testSound("tone.ogg"), 0, 0);
    // With music off, music neither logs anything nor starts a track.
    EXPECT_TRUE(cap.messages().empty());
    EXPECT_FALSE(Mix_PlayingMusic());
}

} // namespace
