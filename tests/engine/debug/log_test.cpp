/*
 * Checks Log's output through LogCapture, with the clock pinned to a fixed instant. Each message
 * is a line "[time][location] TAG: text", and a date line comes before it when no date line has
 * been written yet or the day of the month has changed. SetUp pins the clock and clears the
 * remembered day. Log's clock and location setting are set through static calls, so TearDown puts
 * both back before the next test. Tests move time by changing pinned.
 */
#include "engine/debug/log.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int64_t pinned = 0;
int64_t pinnedClock() { return pinned; }

// 2026-01-31 08:15:00.007 UTC (the tests run with TZ=UTC).
constexpr int64_t kJan31 = 1769847300LL * 1000000000LL + 7000000LL;
// One day in nanoseconds: 86400 s × 10^9. The last term of kJan31, 7000000 ns, is 7 ms, which
// shows as ".007" in the time column.
constexpr int64_t kDay = 86400LL * 1000000000LL;

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pinned = kJan31;
        Log::setClock(pinnedClock);
        // Without this, the day remembered from an earlier test could suppress the first date
        // line.
        Log::resetDay();
    }
    void TearDown() override
    {
        Log::setClock(nullptr);
        Log::setShowLocation(true);
    }
};

// Pads the location to the 64-column width. A longer location is kept whole; a 70-character one
// stays 70 wide.
std::string pad64(const std::string& s) { return s + std::string(s.size() < 64 ? 64 - s.size() : 0, ' '); }

TEST_F(LogTest, LineLayoutPerLevel)
{
    struct Case {
        void (*write)(const char*, const char*, ...);
        const char* tag;
    } cases[] = {
        { Log::error, " ERR : " },
        { Log::warning, " WARN: " },
        { Log::info, " INFO: " },
        { Log::ok, " OK  : " },
        { Log::debug, " DBG : " },
    };
    for (const Case& c : cases) {
        // Each case needs its own date line, so the capture must hold exactly 2 lines: the date
        // and the message.
        Log::resetDay();
        LogCapture capture(0xff);
        c.write("game/level.cpp:12", "Pole %d,%d jest juz zajete", 3, 4);
        auto lines = capture.raw();
        ASSERT_EQ(lines.size(), 2u) << c.tag;
        EXPECT_EQ(lines[0], "[2026-01-31]");
        EXPECT_EQ(lines[1],
            "[08:15:00.007][" + pad64("game/level.cpp:12") + "]" + c.tag + "Pole 3,4 jest juz zajete");
    }
}

TEST_F(LogTest, MaskFilters)
{
    struct Case {
        int mask;
        size_t entries;
    } cases[] = { { 0, 0 }, { 15, 4 }, { 0x10, 1 }, { 0xff, 5 } };
    for (const Case& c : cases) {
        Log::resetDay();
        LogCapture capture(c.mask);
        Log::error("a.cpp:1", "e");
        Log::warning("a.cpp:1", "w");
        Log::info("a.cpp:1", "i");
        Log::ok("a.cpp:1", "o");
        Log::debug("a.cpp:1", "d");
        EXPECT_EQ(capture.messages().size(), c.entries) << "mask " << c.mask;
        // Nothing written means no date line either.
        EXPECT_EQ(capture.raw().size(), c.entries == 0 ? 0u : c.entries + 1) << "mask " << c.mask;
    }
}

TEST_F(LogTest, DateLineComparesOnlyTheDayOfTheMonth)
{
    LogCapture capture(0xff);
    Log::info("a.cpp:1", "first");
    Log::info("a.cpp:1", "same day");
    pinned += kDay; // 2026-02-01
    Log::info("a.cpp:1", "next day");
    // 28 days after the second date line the day of the month is 1 again, so no new date line is
    // written. That gives 6 lines: 2 date lines and 4 messages, with the last message at index 5.
    pinned += 28 * kDay; // 2026-03-01: same day of the month as the last date line
    Log::info("a.cpp:1", "a month later");
    auto lines = capture.raw();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "[2026-01-31]");
    EXPECT_EQ(lines[3], "[2026-02-01]");
    EXPECT_NE(lines[5].find("a month later"), std::string::npos);
}

TEST_F(LogTest, LocationColumn)
{
    LogCapture capture(0xff);
    const std::string exact(64, 'x');
    const std::string longer(70, 'y');
    Log::info(exact.c_str(), "m");
    Log::info(longer.c_str(), "m");
    // With the location hidden, the bracketed location column disappears entirely rather than
    // being left empty.
    Log::setShowLocation(false);
    Log::info("hidden.cpp:1", "m");
    auto lines = capture.raw();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "[08:15:00.007][" + exact + "] INFO: m");
    EXPECT_EQ(lines[2], "[08:15:00.007][" + longer + "] INFO: m");
    EXPECT_EQ(lines[3], "[08:15:00.007] INFO: m");
}

TEST_F(LogTest, HereNamesTheSourceRelativeToTheRoot)
{
    const std::string here = LOG_HERE;
    // rfind(..., 0) == 0 checks that the string starts with the path relative to the root,
    // followed by a colon.
    EXPECT_EQ(here.rfind("tests/engine/debug/log_test.cpp:", 0), 0u) << here;
}

} // namespace
