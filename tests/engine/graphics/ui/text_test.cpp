// Text layout without GL: glyph widths stand in for a font. Every glyph is
// 10 pixels wide (advance 11) unless a test says otherwise, the space 4,
// lines 15 high, tab stops every 16 pixels.
#include "engine/graphics/ui/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::Graphics::UI::Text;
using Engine::Graphics::UI::TextLine;

namespace {

// Glyphs for bytes 32 to 126; the last one ('~', and every byte past it) is
// 6 wide so that falling back to it shows.
std::vector<int> glyphWidths()
{
    std::vector<int> widths(95, 10);
    widths[0] = 4;
    widths.back() = 6;
    return widths;
}

struct Box {
    Text text;

    Box(int width, int height, int flags, std::vector<int> widths = glyphWidths())
    {
        text.width = width;
        text.height = height;
        text.lineHeight = 15;
        text.spaceWidth = 4;
        text.tabWidth = 16;
        text.flags = flags;
        text.setGlyphWidths(widths);
    }
    // Lays the bytes out (no frame buffer, so nothing is rendered).
    Box& lay(const std::string& bytes)
    {
        text.setText(bytes);
        text.update();
        return *this;
    }
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        for (const TextLine& line : text.lines)
            out.push_back(
                text.text.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length)));
        return out;
    }
    std::vector<int> widths() const
    {
        std::vector<int> out;
        for (const TextLine& line : text.lines)
            out.push_back(line.width);
        return out;
    }
};

using Lines = std::vector<std::string>;
using Widths = std::vector<int>;

constexpr int LEFT = Text::ALIGN_LEFT;
constexpr int CENTER = Text::ALIGN_CENTER;
constexpr int RIGHT = Text::ALIGN_RIGHT;
constexpr int TOP = Text::ALIGN_TOP;
constexpr int WRAP = Text::WORD_WRAP;
constexpr int NO_CLIP = Text::NO_CLIP;
constexpr int NO_LIMIT = Text::NO_LINE_LIMIT;
constexpr int FREE = NO_CLIP | NO_LIMIT; // neither clipped nor limited

} // namespace

TEST(TextTest, AFreshTextIsEmptyAndDirty)
{
    Text text;
    EXPECT_TRUE(text.dirty);
    EXPECT_EQ(0x349, text.flags);
    EXPECT_EQ(Text::DEFAULT_FLAGS, text.flags);
    EXPECT_EQ(1.0f, text.alpha);
    EXPECT_EQ(0, text.width);
    EXPECT_EQ(0, text.lineHeight);
    EXPECT_EQ(nullptr, text.font.sprite);
    EXPECT_EQ(0u, text.frameBuffer.fbo);
}

TEST(TextTest, AdvancesOfEachKindOfByte)
{
    Box box(100, 100, Text::DEFAULT_FLAGS);
    const Text& t = box.text;
    EXPECT_EQ(0, t.getAdvance('\n', 30));
    EXPECT_EQ(-30, t.getAdvance('\r', 30));
    EXPECT_EQ(11, t.getAdvance('\t', 5));
    EXPECT_EQ(16, t.getAdvance('\t', 16));
    EXPECT_EQ(1, t.getAdvance('\t', 31));
    EXPECT_EQ(11, t.getAdvance('a', 0));
    EXPECT_EQ(4, t.getAdvance(' ', 0));
    // Control bytes other than tab and line breaks are as wide as a space.
    for (int byte : { 0, 1, 8, 11, 12, 14, 27, 31 })
        EXPECT_EQ(4, t.getAdvance(byte, 7)) << byte;
    // Past the last glyph: the last glyph, for every byte up to 255, read
    // as unsigned whether it comes as a char or not.
    EXPECT_EQ(7, t.getAdvance('~', 0));
    EXPECT_EQ(7, t.getAdvance(127, 0));
    EXPECT_EQ(7, t.getAdvance(255, 0));
    EXPECT_EQ(7, t.getAdvance(static_cast<char>(0xB9), 0));
}

TEST(TextTest, WithoutAFontNothingIsMeasured)
{
    Text text;
    text.width = 20;
    text.height = 100;
    text.lineHeight = 15;
    text.spaceWidth = 4;
    text.setText("abc def ghi");
    text.update();
    EXPECT_EQ(0, text.getAdvance('a', 0));
    EXPECT_EQ(0, text.getLineWidth(0, 11));
    EXPECT_EQ(0, text.getWordWidth(0, 3));
    ASSERT_EQ(1u, text.lines.size());
    EXPECT_EQ(0, text.lines.front().width);
    EXPECT_FALSE(text.dirty);
}

TEST(TextTest, WordAndLineWidths)
{
    Box box(100, 100, Text::DEFAULT_FLAGS);
    box.text.setText("ab cd\tef\r\nx\ry");
    const Text& t = box.text;
    EXPECT_EQ(22, t.getWordWidth(0, 100)); // up to the blank
    EXPECT_EQ(11, t.getWordWidth(0, 1));
    EXPECT_EQ(0, t.getWordWidth(2, 3)); // starts at a blank
    EXPECT_EQ(0, t.getWordWidth(3, 0));
    EXPECT_EQ(22, t.getWordWidth(6, 2)); // "ef"
    // ab 22, space 26, cd 48, tab to 64, ef 86, the CR back to 0; the line
    // feed ends the measuring.
    EXPECT_EQ(86, t.getLineWidth(0, 100));
    EXPECT_EQ(48, t.getLineWidth(0, 5));
    // x, back to 0, y: the widest point is 11.
    EXPECT_EQ(11, t.getLineWidth(10, 3));
    EXPECT_EQ(0, t.getLineWidth(0, 0));
    EXPECT_EQ(0, t.getLineWidth(100, 5));
}

TEST(TextTest, LineBreaks)
{
    struct Case {
        std::string bytes;
        Lines lines;
        Widths widths;
    };
    const Case cases[] = {
        { "", { "" }, { 0 } },
        { "a\nb", { "a", "b" }, { 11, 11 } },
        { "a\r\nb", { "a", "b" }, { 11, 11 } },
        // A carriage return alone stays in its line: b is drawn over a.
        { "a\rb", { "a\rb" }, { 11 } },
        { "ab\n", { "ab", "" }, { 22, 0 } },
        { "\n\n", { "", "", "" }, { 0, 0, 0 } },
        { "a\r\r\nb", { "a\r", "b" }, { 11, 11 } },
    };
    for (const Case& c : cases) {
        Box box(100, 100, TOP | FREE); // no trimming
        box.lay(c.bytes);
        EXPECT_EQ(c.lines, box.lines()) << c.bytes;
        EXPECT_EQ(c.widths, box.widths()) << c.bytes;
        EXPECT_EQ(static_cast<int>(c.lines.size()) * 15, box.text.textHeight) << c.bytes;
    }
}

TEST(TextTest, TrimmingByAlignment)
{
    struct Case {
        int flags;
        std::string bytes;
        std::string line;
        int width;
    };
    const Case cases[] = {
        { LEFT, "  ab  ", "  ab", 30 },
        { CENTER, "  ab  ", "ab", 22 },
        { RIGHT, "  ab  ", "ab  ", 30 },
        { LEFT | RIGHT, "  ab  ", "ab", 22 }, // both masks hit
        { TOP, "  ab  ", "  ab  ", 38 }, // no horizontal bit: nothing trimmed
        { LEFT, "   ", " ", 4 }, // a line of blanks keeps one
        { CENTER, " \t ", "", 0 },
        { RIGHT, "\t\x01 ab", "ab", 22 },
    };
    for (const Case& c : cases) {
        Box box(100, 100, c.flags | FREE);
        box.lay(c.bytes);
        EXPECT_EQ(Lines { c.line }, box.lines()) << c.flags << " \"" << c.bytes << "\"";
        EXPECT_EQ(Widths { c.width }, box.widths()) << c.flags << " \"" << c.bytes << "\"";
    }
}

TEST(TextTest, TextWidthCountsTheWidestLineOnlyWhenLeftAligned)
{
    Box left(30, 100, LEFT | TOP | FREE);
    left.lay("abcdef\nab");
    EXPECT_EQ(66, left.text.textWidth);
    EXPECT_EQ(30, left.text.textHeight);

    Box narrow(100, 100, LEFT | TOP | FREE);
    narrow.lay("ab");
    EXPECT_EQ(100, narrow.text.textWidth);

    Box right(30, 100, RIGHT | TOP | FREE);
    right.lay("abcdef");
    EXPECT_EQ(30, right.text.textWidth);
}

TEST(TextTest, WordWrap)
{
    struct Case {
        int width;
        std::string bytes;
        Lines lines;
        Widths widths;
    };
    const Case cases[] = {
        // aa 22, space 26 + bb 22 = 48 fits; the second space needs 52 + 22.
        { 50, "aa bb cc", { "aa bb", "cc" }, { 48, 22 } },
        { 48, "aa bb cc", { "aa bb", "cc" }, { 48, 22 } },
        { 47, "aa bb cc", { "aa", "bb", "cc" }, { 22, 22, 22 } },
        // The break is at the blank that overflows; the new line starts at
        // the next glyph.
        { 30, "aa    bb", { "aa", "bb" }, { 22, 22 } },
        // A tab advances to its stop before the next word is measured:
        // aa 22, tab to 32, + bb 22 = 54.
        { 53, "aa\tbb", { "aa", "bb" }, { 22, 22 } },
        { 54, "aa\tbb", { "aa\tbb" }, { 54 } },
        // A word wider than the box stays whole, and breaks only come at blanks.
        { 20, "abcdef", { "abcdef" }, { 66 } },
        { 20, "abcdef gh", { "abcdef", "gh" }, { 66, 22 } },
        // Every line of the text is wrapped, and the lines made by wrapping too.
        { 30, "aa bb\ncc dd ee", { "aa", "bb", "cc", "dd", "ee" }, { 22, 22, 22, 22, 22 } },
    };
    for (const Case& c : cases) {
        Box box(c.width, 200, LEFT | TOP | WRAP | FREE);
        box.lay(c.bytes);
        EXPECT_EQ(c.lines, box.lines()) << c.width << " \"" << c.bytes << "\"";
        EXPECT_EQ(c.widths, box.widths()) << c.width << " \"" << c.bytes << "\"";
    }
}

TEST(TextTest, AWordWiderThanTheBoxKeepsItsLineAndWidensTheText)
{
    std::vector<int> widths = glyphWidths();
    widths['W' - 32] = 149;
    Box box(100, 100, Text::DEFAULT_FLAGS, widths);
    box.lay("W");
    EXPECT_EQ(Lines { "W" }, box.lines());
    EXPECT_EQ(Widths { 150 }, box.widths());
    EXPECT_EQ(150, box.text.textWidth);
}

TEST(TextTest, Clipping)
{
    // Eight glyphs of advance 11 in a box 40 wide: the fourth would reach 44.
    Box limited(40, 100, LEFT | TOP);
    limited.lay("abcdefgh");
    EXPECT_EQ(Lines { "abc" }, limited.lines());
    EXPECT_EQ(Widths { 33 }, limited.widths());

    // Clipped but not limited, and no wrap: the line keeps the width it had
    // before it was cut.
    Box unlimited(40, 100, LEFT | TOP | NO_LIMIT);
    unlimited.lay("abcdefgh");
    EXPECT_EQ(Lines { "abc" }, unlimited.lines());
    EXPECT_EQ(Widths { 88 }, unlimited.widths());

    // A line that fits exactly stays whole.
    Box exact(44, 100, LEFT | TOP);
    exact.lay("abcd");
    EXPECT_EQ(Lines { "abcd" }, exact.lines());

    // Wrapped first, then clipped.
    Box wrapped(40, 100, LEFT | TOP | WRAP);
    wrapped.lay("abcdefgh ab");
    EXPECT_EQ((Lines { "abc", "ab" }), wrapped.lines());
    EXPECT_EQ((Widths { 33, 22 }), wrapped.widths());
}

TEST(TextTest, LineLimit)
{
    Box fits(40, 40, LEFT | TOP | NO_CLIP);
    fits.lay("a\nb\nc\nd\ne");
    EXPECT_EQ((Lines { "a", "b" }), fits.lines());
    EXPECT_EQ(30, fits.text.textHeight);

    Box low(40, 10, LEFT | TOP | NO_CLIP);
    low.lay("a\nb\nc\nd\ne");
    EXPECT_TRUE(low.lines().empty());
    EXPECT_EQ(0, low.text.textHeight);

    Box unlimited(40, 10, LEFT | TOP | FREE);
    unlimited.lay("a\nb\nc\nd\ne");
    EXPECT_EQ(5u, unlimited.lines().size());
    EXPECT_EQ(75, unlimited.text.textHeight);

    // No line height, no room: nothing is kept, and nothing divides by zero.
    Box flat(40, -1, LEFT | TOP | NO_CLIP);
    flat.text.lineHeight = 0;
    flat.lay("a\nb");
    EXPECT_TRUE(flat.lines().empty());
}

TEST(TextTest, ASpaceOfNoWidthGivesTabsNoStopsButNoFault)
{
    std::vector<int> widths = glyphWidths();
    widths[0] = 0;
    Box box(30, 100, LEFT | TOP | WRAP | FREE, widths);
    box.text.spaceWidth = 0;
    box.text.tabWidth = 0; // four spaces of nothing
    box.lay("a\tb\t\tc d\x01");
    EXPECT_EQ(0, box.text.getAdvance('\t', 13));
    // a, b and c 11 each: the second tab of nothing is where c overflows.
    EXPECT_EQ((Lines { "a\tb", "c d" }), box.lines());
    EXPECT_EQ((Widths { 22, 22 }), box.widths());
}

TEST(TextTest, SetTextMarksOnlyAChange)
{
    Box box(100, 100, Text::DEFAULT_FLAGS);
    box.lay("ab");
    EXPECT_FALSE(box.text.dirty);
    box.text.setText("ab");
    EXPECT_FALSE(box.text.dirty);
    box.text.appendText("");
    EXPECT_FALSE(box.text.dirty);
    box.text.appendText("c");
    EXPECT_TRUE(box.text.dirty);
    EXPECT_EQ("abc", box.text.text);
    box.text.update();
    EXPECT_EQ(Lines { "abc" }, box.lines());

    // Flags alone do not lay the text out again.
    box.text.flags = RIGHT | TOP | FREE;
    box.text.update();
    EXPECT_EQ(100, box.text.textWidth);
    EXPECT_EQ(Lines { "abc" }, box.lines());
}
