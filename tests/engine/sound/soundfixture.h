// Shared set-up of the sound tests: each test gets its own SoundPlayer on a
// freshly started SDL audio part and tears both down again, so the tests can
// run in one process in any order. The committed samples live in
// tests/data/sounds (made by tools/make_test_sounds.sh); the binaries run in
// data/, so they are found one level up.
#pragma once

#include "engine/sound/soundplayer.h"
#include "support/tempdir.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace soundtest {

inline std::string testSound(const std::string& name)
{
    std::string path = "../tests/data/sounds/" + name;
    EXPECT_EQ(access(path.c_str(), R_OK), 0) << "missing test sample " << path;
    return path;
}

inline bool copyFile(const std::string& from, const std::string& to)
{
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    FILE* out = std::fopen(to.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    char buffer[4096];
    size_t got;
    bool ok = true;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
        ok = ok && std::fwrite(buffer, 1, got, out) == got;
    std::fclose(in);
    return std::fclose(out) == 0 && ok;
}

// Waits (up to timeoutMs) until the condition holds; false on time-out.
template <typename Condition> bool waitFor(Condition condition, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 5) {
        if (condition())
            return true;
        SDL_Delay(5);
    }
    return condition();
}

class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override { player = std::make_unique<SoundPlayer>(); }

    // Starts SDL's audio part as the application does, then the player.
    bool open(int channels = 32, int rate = 44100)
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        return player->init(channels, rate);
    }

    void TearDown() override
    {
        // Samples and music go back while the mixer is still open; then the
        // mixer and SDL's audio part close as often as they were opened.
        player.reset();
        while (Mix_QuerySpec(nullptr, nullptr, nullptr))
            Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::unique_ptr<SoundPlayer> player;
};

} // namespace soundtest
