/*
 * Checks the conversion between wide strings and UTF-8 bytes done by wideToUtf8 and utf8ToWide.
 * Valid text must convert exactly in both directions. Invalid byte sequences must decode to ASCII
 * or to units in 0xDC80–0xDCFF and then encode back to the same bytes. Wide units that have no
 * encoding must make wideToUtf8 fail and leave its output empty.
 */
#include "engine/io/widepath.h"

#include <gtest/gtest.h>

#include <string>

TEST(WidePath, EncodesAndDecodesValidText)
{
    struct Case {
        std::wstring wide;
        std::string bytes;
    } cases[] = {
        { L"", "" },
        { L"sprite/base.xml", "sprite/base.xml" },
        { L"\u017c\u00f3\u0142w", "\xc5\xbc\xc3\xb3\xc5\x82w" }, // two- and one-byte letters
        { L"\u20ac", "\xe2\x82\xac" }, // three bytes
        { L"\U0001F600", "\xf0\x9f\x98\x80" }, // four bytes
        { L"\u007f\u0080\u07ff\u0800\uffff\U00010000\U0010FFFF",
            "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf\xf0\x90\x80\x80\xf4\x8f\xbf\xbf" },
    };
    for (const Case& c : cases) {
        // The output starts non-empty so the check proves wideToUtf8 replaces its output rather
        // than appending to it.
        std::string bytes = "stale";
        EXPECT_TRUE(wideToUtf8(c.wide, bytes));
        EXPECT_EQ(bytes, c.bytes);
        // The same table is checked in reverse, so each case must hold in both directions.
        EXPECT_EQ(utf8ToWide(c.bytes), c.wide);
    }
}

TEST(WidePath, InvalidBytesSurviveTheRoundTrip)
{
    const std::string cases[] = {
        "\xff", // never valid
        "a\xc5", // sequence cut short at the end
        "\xc5z", // lead byte without continuation
        "\xc0\xaf", // overlong "/"
        "\xed\xa0\x80", // encoded surrogate
        "\xf4\x90\x80\x80", // above U+10FFFF
        "\x80\x80", // stray continuations
    };
    for (const std::string& bytes : cases) {
        const std::wstring wide = utf8ToWide(bytes);
        // Every decoded unit is either plain ASCII or in the 0xDC80–0xDCFF block, so an invalid
        // byte is carried as one unit in that block rather than dropped or replaced.
        for (wchar_t w : wide)
            EXPECT_TRUE(w < 0x80 || (w >= 0xDC80 && w <= 0xDCFF)) << std::hex << static_cast<int>(w);
        std::string back;
        EXPECT_TRUE(wideToUtf8(wide, back));
        // Exact equality shows that the escape loses nothing: the bytes come back as they went in.
        EXPECT_EQ(back, bytes);
    }
}

TEST(WidePath, RefusesCodePointsWithoutEncoding)
{
    const std::wstring cases[] = {
        std::wstring(1, static_cast<wchar_t>(0xD800)),
        std::wstring(1, static_cast<wchar_t>(0xDC7F)),
        std::wstring(L"a") + static_cast<wchar_t>(0x110000),
        std::wstring(1, static_cast<wchar_t>(-1)),
    };
    for (const std::wstring& wide : cases) {
        std::string out = "stale";
        EXPECT_FALSE(wideToUtf8(wide, out));
        // Failure leaves the output empty even when a valid "a" came before the bad unit, so no
        // partial result survives.
        EXPECT_EQ(out, "");
    }
}
