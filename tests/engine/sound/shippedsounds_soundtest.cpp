// Every sound the game plays is shipped in data/sounds and plays through the
// real sound player without a warning.
#include "engine/sound/soundplayer.h"
#include "game/musicbox.h"
#include "support/logcapture.h"
#include "tests/engine/sound/soundfixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using soundtest::SoundFixture;

class ShippedSoundsTest : public SoundFixture { };

std::vector<std::string> shippedSounds()
{
    std::vector<std::string> names = { "sounds/gui_click.ogg", "sounds/gui_error.ogg" };
    for (unsigned note = 0; note < 14; ++note)
        names.push_back(Game::MusicBox::noteFileName(note));
    return names;
}

TEST_F(ShippedSoundsTest, EverySoundLoadsAndPlaysShort)
{
    ASSERT_TRUE(open(32, 44100));
    for (const std::string& name : shippedSounds()) {
        SCOPED_TRACE(name);
        LogCapture cap(15);
        Mix_Chunk* chunk = player->loadSample(name);
        ASSERT_NE(chunk, nullptr);
        player->play(name, 128, -1, 0);
        EXPECT_EQ(std::vector<std::string>(), cap.problems());
        // The device plays 16-bit stereo at 44.1 kHz: four bytes a frame.
        const double seconds = chunk->alen / (44100.0 * 4.0);
        EXPECT_GT(seconds, 0.02);
        EXPECT_LT(seconds, 3.0);
    }
    Mix_HaltChannel(-1);
}

} // namespace
