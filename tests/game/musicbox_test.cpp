/*
 * Tests for Game::MusicBox, which steps through a melody string one tick at a time. Each letter
 * plays a note file, a digit holds for that many further ticks, and the chance field picks the
 * alternative "_c" sample. Recorder swaps the box's play callback for two lists and stamps each
 * note with the number of the update that played it. Tests that depend on the alternative sample
 * seed Game::Random first, so every run makes the same draws.
 */
#include "game/musicbox.h"

#include "engine/sound/soundplayer.h"
#include "game/random.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Game::MusicBox;

// One recorded note, compared field by field so that whole vectors of notes can be checked with
// EXPECT_EQ.
struct Played {
    int update; // 1-based number of the update that played the note
    std::string file;
    bool operator==(const Played& other) const { return update == other.update && file == other.file; }
};

// gtest uses this to print each element when a vector comparison fails.
std::ostream& operator<<(std::ostream& out, const Played& p)
{
    return out << "{" << p.update << ", " << p.file << "}";
}

// A music box whose notes land in a list instead of the sound player.
class Recorder {
public:
    // The callback captures this, so each note lands in this Recorder's lists with the update
    // count at the moment it played.
    Recorder()
        : box([this](const std::string& file, int volume) {
            played.push_back({ updates, file });
            volumes.push_back(volume);
        })
    {
    }

    void run(int count, float dt)
    {
        for (int i = 0; i < count; ++i) {
            // The count goes up before box.update runs, so a note played during the first update
            // is stamped 1.
            ++updates;
            box.update(dt);
        }
    }

    MusicBox box;
    int updates = 0;
    std::vector<Played> played;
    std::vector<int> volumes;
};

// These are the expected files for the letters C to G, A and H, followed by the alternative files
// used below. H maps to the note_2b file.
const std::string C = "sounds/note_1c.ogg";
const std::string D = "sounds/note_1d.ogg";
const std::string E = "sounds/note_1e.ogg";
const std::string F = "sounds/note_1f.ogg";
const std::string G = "sounds/note_1g.ogg";
const std::string A = "sounds/note_2a.ogg";
const std::string H = "sounds/note_2b.ogg";
const std::string Cc = "sounds/note_1c_c.ogg";
const std::string Dc = "sounds/note_1d_c.ogg";
const std::string Hc = "sounds/note_2b_c.ogg";

// A seed whose first draws are all above 0, so chance 0 never picks the
// alternative sample in the cases below.
constexpr uint32_t kSeed = 2024;

TEST(MusicBoxTest, StartsEmptyAtNormalSpeed)
{
    MusicBox box;
    EXPECT_EQ(box.speed, 1.0f);
    EXPECT_EQ(box.time, 0.0f);
    EXPECT_EQ(box.position, 0u);
    EXPECT_EQ(box.wait, 0);
    EXPECT_TRUE(box.melody.empty());
    EXPECT_EQ(box.chance, 0.0f);
}

TEST(MusicBoxTest, MelodiesPlayTheirNotesOnTheirTicks)
{
    // The first 64 draws of kSeed are checked to be nonzero. A zero draw picks the alternative
    // sample even at chance 0, as the test at 114 shows, and that would spoil the chance-0 cases.
    Game::Random::seed(kSeed);
    for (int i = 0; i < 64; ++i)
        ASSERT_NE(Game::Random::next(), 0) << "pick another seed";

    // Each character takes one tick. For "D3 E", D plays at update 1 and '3' at update 2 holds
    // through updates 3 to 5. The space at update 6 plays nothing, E plays at 7, and the melody
    // wraps to D at 8.
    struct Case {
        const char* melody;
        float chance;
        int updates;
        std::vector<Played> notes;
    } cases[] = {
        { "", 0.0f, 10, {} },
        { "C1", 0.0f, 10, { { 1, C }, { 4, C }, { 7, C }, { 10, C } } },
        { "C1", 1.0f, 7, { { 1, Cc }, { 4, Cc }, { 7, Cc } } },
        { "CDEFGAH", 0.0f, 9,
            { { 1, C }, { 2, D }, { 3, E }, { 4, F }, { 5, G }, { 6, A }, { 7, H }, { 8, C }, { 9, D } } },
        { "HD", 1.0f, 3, { { 1, Hc }, { 2, Dc }, { 3, Hc } } },
        { "9C", 0.0f, 12, { { 11, C } } },
        { "B 0cx\x80", 0.0f, 12, {} },
        { "D3 E", 0.0f, 8, { { 1, D }, { 7, E }, { 8, D } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.melody);
        // The seed is reset for each case so that every case sees the same draws.
        Game::Random::seed(kSeed);
        Recorder rec;
        rec.box.melody = c.melody;
        rec.box.chance = c.chance;
        // With dt equal to TICK, every update makes exactly one tick.
        rec.run(c.updates, MusicBox::TICK);
        EXPECT_EQ(rec.played, c.notes);
        for (int volume : rec.volumes)
            EXPECT_EQ(volume, 32);
    }
}

TEST(MusicBoxTest, ChanceZeroStillPicksTheAlternativeOnAZeroDraw)
{
    // This searches upward for the first seed whose first draw is zero. The assert stops the
    // search from running forever.
    uint32_t seed = 0;
    for (;; ++seed) {
        Game::Random::seed(seed);
        if (Game::Random::next() == 0)
            break;
        ASSERT_LT(seed, 10000000u);
    }
    Game::Random::seed(seed);
    Recorder rec;
    rec.box.melody = "C";
    rec.run(1, MusicBox::TICK);
    EXPECT_EQ(rec.played, std::vector<Played>({ { 1, Cc } }));
}

TEST(MusicBoxTest, ChanceSetsTheShareOfAlternativeNotes)
{
    for (float chance : { 0.25f, 0.75f }) {
        SCOPED_TRACE(chance);
        Game::Random::seed(kSeed);
        Recorder rec;
        rec.box.melody = "G";
        rec.box.chance = chance;
        // 4000 notes keep the measured share within 0.03 of the chance.
        rec.run(4000, MusicBox::TICK);
        ASSERT_EQ(rec.played.size(), 4000u);
        int alternative = 0;
        for (const Played& p : rec.played)
            alternative += p.file == "sounds/note_1g_c.ogg";
        EXPECT_NEAR(alternative / 4000.0, chance, 0.03);
    }
}

TEST(MusicBoxTest, TicksEvery150MsCarryingTheRemainder)
{
    Recorder rec;
    rec.box.melody = "C";
    // After 10 steps of 0.016 s, 0.16 s has passed, which is at least 0.15, so the first tick
    // falls on update 10. Over 100 steps (1.6 s), ten ticks use 1.5 s and leave 0.1 s banked.
    rec.run(100, 0.016f);
    // 1.6 s of 16 ms steps: ten ticks, 9 or 10 steps apart.
    ASSERT_EQ(rec.played.size(), 10u);
    EXPECT_EQ(rec.played[0].update, 10);
    for (size_t i = 1; i < rec.played.size(); ++i) {
        int gap = rec.played[i].update - rec.played[i - 1].update;
        EXPECT_TRUE(gap == 9 || gap == 10) << gap;
    }
    EXPECT_NEAR(rec.box.time, 1.6f - 1.5f, 1e-4f);
}

TEST(MusicBoxTest, AtMostOneTickPerUpdate)
{
    Recorder rec;
    rec.box.melody = "E";
    rec.run(1, 1.0f);
    EXPECT_EQ(rec.played.size(), 1u);
    EXPECT_NEAR(rec.box.time, 0.85f, 1e-5f);
    // The banked time comes out one tick per update, even without new time.
    rec.run(6, 0.0f);
    // One update of 1.0 s gives a single tick and banks 0.85 s. Updates 2 to 6 each spend 0.15 s
    // of that bank, which leaves 0.1 s, not enough for another tick.
    EXPECT_EQ(rec.played.size(), 6u);
    EXPECT_EQ(rec.played.back().update, 6);
}

TEST(MusicBoxTest, ReplacedMelodyNeverReadsPastItsEnd)
{
    Game::Random::seed(kSeed);
    Recorder rec;
    rec.box.melody = "CDEFG";
    rec.run(4, MusicBox::TICK);
    // Position 4 lies past the end of the one-letter melody that follows. E still plays at updates
    // 5 and 6, so playback restarts from the start.
    ASSERT_EQ(rec.box.position, 4u);

    rec.box.melody = "E";
    rec.run(2, MusicBox::TICK);
    rec.box.melody.clear();
    rec.run(3, MusicBox::TICK);
    // An empty melody plays nothing and leaves the position at 0. "DC" then plays at updates 10
    // and 11.
    EXPECT_EQ(rec.box.position, 0u);
    rec.box.melody = "DC";
    rec.run(2, MusicBox::TICK);

    EXPECT_EQ(rec.played,
        std::vector<Played>(
            { { 1, C }, { 2, D }, { 3, E }, { 4, F }, { 5, E }, { 6, E }, { 10, D }, { 11, C } }));
}

TEST(MusicBoxTest, LogsWaitsAndOffsets)
{
    Game::Random::seed(kSeed);
    Recorder rec;
    rec.box.melody = "C2D";
    rec.box.chance = 1.0f;
    LogCapture cap(31);
    rec.run(5, MusicBox::TICK);
    // At chance 1 the offset is 7, where the alternative files begin in the file table. The two
    // held ticks after "wait: 2" log nothing.
    EXPECT_EQ(cap.messages(), std::vector<std::string>({ "DBG: off: 7", "DBG: wait: 2", "DBG: off: 7" }));
}

TEST(MusicBoxTest, SoundSwitchedOffStillAdvances)
{
    Game::Random::seed(kSeed);
    SoundPlayer* player = SoundPlayer::getInstance();
    player->setSoundOn(false);
    MusicBox box;
    box.melody = "C1E";
    LogCapture cap(31);
    for (int i = 0; i < 4; ++i)
        box.update(MusicBox::TICK);
    player->setSoundOn(true);
    // The four ticks of "C1E" are C, '1', one held tick and E, and then the position wraps to 0.
    // The offsets are 0 because the chance is 0.
    EXPECT_EQ(box.position, 0u);
    // Only the box's own lines: the player, switched off, says nothing.
    EXPECT_EQ(cap.messages(), std::vector<std::string>({ "DBG: off: 0", "DBG: wait: 1", "DBG: off: 0" }));
}

TEST(MusicBoxTest, LetterAndFileTables)
{
    const char* letters = "CDEFGAH";
    for (int note = 0; note < 7; ++note)
        EXPECT_EQ(MusicBox::noteForLetter(letters[note]), note) << letters[note];
    // Lowercase letters, digits, a space, NUL and a high byte all map to 14, the same as letters
    // outside CDEFGAH.
    for (char c : { 'B', 'I', 'c', '1', ' ', '\0', '\xC4' })
        EXPECT_EQ(MusicBox::noteForLetter(c), 14) << int(c);

    const char* files[] = {
        "sounds/note_1c.ogg",
        "sounds/note_1d.ogg",
        "sounds/note_1e.ogg",
        "sounds/note_1f.ogg",
        "sounds/note_1g.ogg",
        "sounds/note_2a.ogg",
        "sounds/note_2b.ogg",
        "sounds/note_1c_c.ogg",
        "sounds/note_1d_c.ogg",
        "sounds/note_1e_c.ogg",
        "sounds/note_1f_c.ogg",
        "sounds/note_1g_c.ogg",
        "sounds/note_2a_c.ogg",
        "sounds/note_2b_c.ogg",
    };
    for (unsigned i = 0; i < 14; ++i)
        EXPECT_EQ(MusicBox::noteFileName(i), files[i]) << i;
    // Any index from 14 upward falls back to the first file.
    for (unsigned i : { 14u, 21u, 0xffffffffu })
        EXPECT_EQ(MusicBox::noteFileName(i), "sounds/note_1c.ogg") << i;
}

} // namespace
