// What really comes out: SDL's disk audio driver writes the mixed output to
// a file, and the test reads it back. Silence before a sample, then the
// sample scaled exactly by the volume it was asked for, from its first frame.
#include "engine/sound/soundplayer.h"
#include "tests/engine/sound/soundfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace soundtest;

class SoundOutputTest : public SoundFixture {
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        const char* previous = getenv("SDL_AUDIODRIVER");
        savedDriver = previous ? previous : "";
        output = dir.file("out.raw");
        // SDL reads both when its audio part starts.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    }
    void TearDown() override
    {
        SoundFixture::TearDown();
        setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }

    long outputBytes() const
    {
        struct stat info;
        return stat(output.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : 0;
    }

    std::vector<int16_t> readOutput() const
    {
        std::vector<int16_t> samples;
        FILE* in = std::fopen(output.c_str(), "rb");
        if (!in)
            return samples;
        int16_t buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, sizeof(int16_t), 4096, in)) > 0)
            samples.insert(samples.end(), buffer, buffer + got);
        std::fclose(in);
        return samples;
    }

    TempDir dir;
    std::string output;
    std::string savedDriver;
};

// The sample as the mixer holds it (16-bit stereo at the device rate),
// scaled the way the mixer applies a volume.
std::vector<int16_t> scaled(const Mix_Chunk* chunk, int volume)
{
    const int16_t* data = reinterpret_cast<const int16_t*>(chunk->abuf);
    std::vector<int16_t> out(chunk->alen / sizeof(int16_t));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<int16_t>(data[i] * volume / MIX_MAX_VOLUME);
    return out;
}

size_t firstNonZero(const std::vector<int16_t>& samples, size_t from)
{
    for (size_t i = from; i < samples.size(); ++i) {
        if (samples[i] != 0)
            return i;
    }
    return samples.size();
}

TEST_F(SoundOutputTest, SamplesComeOutAtTheirVolumeAfterSilence)
{
    ASSERT_TRUE(open(8, 44100));
    const char* driver = SDL_GetCurrentAudioDriver();
    ASSERT_STREQ(driver ? driver : "", "disk");
    const long chunkBytes = 2048 * 2 * 2;

    std::string file = testSound("tone.ogg");
    Mix_Chunk* chunk = player->loadSample(file);
    ASSERT_NE(chunk, nullptr);

    // Some silent chunks first, then the sample at full volume, a gap, and
    // the same sample at 32 on the channel the first one used.
    ASSERT_TRUE(waitFor([&] { return outputBytes() >= 3 * chunkBytes; }, 3000));
    player->play(file, 128, -1, 0);
    ASSERT_TRUE(waitFor([] { return Mix_Playing(-1) == 0; }, 3000));
    SDL_Delay(150);
    player->play(file, 32, -1, 0);
    ASSERT_TRUE(waitFor([] { return Mix_Playing(-1) == 0; }, 3000));
    long written = outputBytes();
    ASSERT_TRUE(waitFor([&] { return outputBytes() >= written + 2 * chunkBytes; }, 3000));
    Mix_CloseAudio();

    std::vector<int16_t> out = readOutput();
    ASSERT_GT(out.size(), 0u);
    size_t searchFrom = 0;
    for (int volume : { 128, 32 }) {
        SCOPED_TRACE(volume);
        std::vector<int16_t> expected = scaled(chunk, volume);
        size_t lead = firstNonZero(expected, 0);
        ASSERT_LT(lead, expected.size());
        size_t found = firstNonZero(out, searchFrom);
        ASSERT_LT(found, out.size());
        ASSERT_GE(found, lead);
        size_t start = found - lead;
        // A sample starts at the start of a mixed chunk, after silence (at
        // least one whole chunk of it before the first).
        EXPECT_GE(start, searchFrom == 0 ? static_cast<size_t>(chunkBytes / 2) : searchFrom + 1);
        EXPECT_EQ(start % (chunkBytes / 2), 0u);
        ASSERT_LE(start + expected.size(), out.size());
        size_t mismatches = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            mismatches += out[start + i] != expected[i];
        EXPECT_EQ(mismatches, 0u);
        int peak = 0;
        for (size_t i = 0; i < expected.size(); ++i)
            peak = std::max(peak, std::abs(static_cast<int>(out[start + i])));
        // The tone is made at half of full scale.
        EXPECT_NEAR(peak, 16384 * volume / 128, 16384 * volume / 128 / 10);
        searchFrom = start + expected.size();
    }
    // Nothing after the second sample.
    EXPECT_EQ(firstNonZero(out, searchFrom), out.size());
}

} // namespace
