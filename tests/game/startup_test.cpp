// The program entry's choices without a window: the size check and the
// exit code of each way a started program ends.
#include "game/startup.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>

using Game::Startup;

TEST(Startup, TheWindowMustBeAtLeast1024By768)
{
    struct Case {
        int width;
        int height;
        bool fits;
    };
    const Case cases[] = {
        { 1024, 768, true },
        { 1280, 1024, true },
        { 1023, 768, false },
        { 1024, 767, false },
        { 800, 600, false },
        { 0, 0, false },
        { 4096, 100, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fits, Startup::windowFits(c.width, c.height)) << c.width << " x " << c.height;
}

TEST(Startup, OnlyAPlayedGameEndsWithZeroAndNoGameHasACodeOfItsOwn)
{
    EXPECT_EQ(0, Startup::exitCode(Startup::Outcome::PLAYED));
    EXPECT_EQ(88, Startup::exitCode(Startup::Outcome::WINDOW_TOO_SMALL));
    EXPECT_EQ(88, Startup::exitCode(Startup::Outcome::MENU_FAILED));
    // Every failure has its own code, none of them 0.
    const int codes[] = { Startup::EXIT_APPLICATION_FAILED, Startup::EXIT_RENDER_FAILED,
        Startup::EXIT_SOUND_FAILED, Startup::EXIT_NO_GAME };
    EXPECT_EQ(58, codes[0]);
    EXPECT_EQ(68, codes[1]);
    EXPECT_EQ(73, codes[2]);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(0, codes[i]);
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(codes[i], codes[j]);
    }
}

TEST(Startup, TheFirstMissingStartFileIsTheFirstInReadingOrder)
{
    struct Case {
        const char* what;
        std::set<std::string> missing;
        const char* expected;
    };
    const Case cases[] = {
        { "all there", {}, nullptr },
        { "the menu's background", { "image/menu_bg.png" }, "image/menu_bg.png" },
        { "the last one", { "font/dejavu.png" }, "font/dejavu.png" },
        // Started from another folder: nothing is there, the icon is read first.
        { "none there", { std::begin(Startup::START_FILES), std::end(Startup::START_FILES) },
            "image/icon.png" },
    };
    for (const Case& c : cases) {
        const char* got
            = Startup::firstMissingFile([&c](const char* file) { return c.missing.count(file) == 0; });
        EXPECT_STREQ(c.expected, got) << c.what;
    }
}
