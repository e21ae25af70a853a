/*
 * Tests the Tokenizer, which splits a text at the characters of a delimiter set (space and tab
 * when the set is empty) and keeps each token's position, so indexed reads, numeric reads and
 * edits work on the stored text. Each test builds a Tokenizer from a text, a set and a skip-empty
 * flag. It collects the tokens through count and get and compares them with a table. The edit
 * tests also check that, after an edit, the stored text split again from scratch gives the same
 * tokens and positions.
 */
#include "engine/utils/tokenizer.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

using Tokens = std::vector<std::string>;

// Collects every token in index order, so a whole split compares as one vector; a tokenizer with
// no tokens gives an empty vector.
Tokens tokensOf(const Tokenizer& t)
{
    Tokens out;
    for (unsigned i = 0; i < t.count(); ++i)
        out.push_back(t.get(i));
    return out;
}

// Builds a string with a NUL between a and b; it must be a std::string, since a C string would end
// at the NUL.
std::string withNul(const std::string& a, const std::string& b) { return a + std::string(1, '\0') + b; }

} // namespace

TEST(Tokenizer, Splits)
{
    // The table shows that each delimiter ends a token, so "a  b" gives a, "", b. A single
    // trailing delimiter adds no empty token: "a," gives only a, but "a,," gives a and "".
    struct Case {
        std::string text;
        std::string delimiters;
        bool skipEmpty;
        Tokens expected;
    } cases[] = {
        { "", "", false, {} },
        { "a b", "", false, { "a", "b" } },
        { "a  b", "", false, { "a", "", "b" } },
        { "a\tb", "", false, { "a", "b" } },
        { "a \t b", "", false, { "a", "", "", "b" } },
        { "a,b", "", false, { "a,b" } },
        { "a,,b", ",", false, { "a", "", "b" } },
        { ",a", ",", false, { "", "a" } },
        { "a,", ",", false, { "a" } },
        { "a,,", ",", false, { "a", "" } },
        { ",,", ",", false, { "", "" } },
        { "a,,,,b", ",", false, { "a", "", "", "", "b" } },
        { "a,,b", ",", true, { "a", "b" } },
        { ",,", ",", true, {} },
        { "/a//b/", "/", true, { "a", "b" } },
        { "sprite/units/a.xml", "/", true, { "sprite", "units", "a.xml" } },
        { "a;b,c;", ";,", false, { "a", "b", "c" } },
        { "ab cd", "", true, { "ab", "cd" } },
        // The walk ends at the first NUL; a NUL in the set ends the set.
        { withNul("a b", "c d"), "", false, { "a", "b" } },
        { withNul("", "a b"), "", false, {} },
        { withNul("a ", " b"), "", false, { "a" } },
        { "xay/b", withNul("/", "a"), false, { "xay", "b" } },
        { "a b", std::string(1, '\0'), false, { "a", "b" } },
    };
    // Each case is checked twice: once as the constructor split it, and again after tokenize()
    // splits the same text anew, which must neither add nor lose tokens.
    for (const Case& c : cases) {
        Tokenizer t(c.text, c.delimiters, c.skipEmpty);
        EXPECT_EQ(tokensOf(t), c.expected) << '"' << c.text << "\" at \"" << c.delimiters << '"';
        t.tokenize();
        EXPECT_EQ(tokensOf(t), c.expected) << c.text;
    }
}

TEST(Tokenizer, ReadsTokensAndNumbers)
{
    // Nine blank-separated tokens; the table below reads each one as an int and as a float.
    Tokenizer t("12abc abc -7 +3 0.5 1e3 .25x 99999999999 -2.25", "", false);
    ASSERT_EQ(t.count(), 9u);
    // The expected reads show that getInt takes only the leading integer part ("12abc" is 12,
    // "1e3" is 1, "-2.25" is -2) and clamps a too-large value to INT_MAX. getFloat also takes a
    // fraction and an exponent (".25x" is 0.25, "1e3" is 1000), and "abc" reads as 0 both ways.
    struct Case {
        unsigned i;
        int asInt;
        float asFloat;
    } cases[] = {
        { 0, 12, 12.0f },
        { 1, 0, 0.0f },
        { 2, -7, -7.0f },
        { 3, 3, 3.0f },
        { 4, 0, 0.5f },
        { 5, 1, 1000.0f },
        { 6, 0, 0.25f },
        { 7, INT_MAX, 99999999999.0f },
        { 8, -2, -2.25f },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.getInt(c.i), c.asInt) << t.get(c.i);
        EXPECT_FLOAT_EQ(t.getFloat(c.i), c.asFloat) << t.get(c.i);
    }
    // Indices past the last token, up to UINT_MAX, give an empty string and zeros instead of
    // failing.
    for (unsigned i : { 9u, 10u, UINT_MAX }) {
        EXPECT_EQ(t.get(i), "");
        EXPECT_EQ(t.getInt(i), 0);
        EXPECT_EQ(t.getFloat(i), 0.0f);
    }
    // The bool-only constructor starts with no text and no tokens, so even index 0 is out of
    // range.
    Tokenizer empty(false);
    EXPECT_EQ(empty.count(), 0u);
    EXPECT_EQ(empty.get(0), "");
    EXPECT_EQ(empty.getInt(0), 0);
    EXPECT_EQ(empty.getFloat(0), 0.0f);
}

TEST(Tokenizer, Delimiters)
{
    Tokenizer t("", "/;", false);
    EXPECT_TRUE(t.isDelimiter('/'));
    EXPECT_TRUE(t.isDelimiter(';'));
    EXPECT_FALSE(t.isDelimiter(' '));
    // NUL is not a delimiter here, though it is neither space nor tab.
    EXPECT_FALSE(t.isDelimiter('\0'));
    Tokenizer blank(true);
    EXPECT_TRUE(blank.isDelimiter(' '));
    EXPECT_TRUE(blank.isDelimiter('\t'));
    EXPECT_FALSE(blank.isDelimiter('\0'));
    // The default set is only space and tab, so a newline stays inside a token.
    EXPECT_FALSE(blank.isDelimiter('\n'));
}

TEST(Tokenizer, Edits)
{
    using Edit = std::function<void(Tokenizer&)>;
    // Each case gives a label for failures, the starting split, the edit, and the expected text
    // and tokens. Erase removes a token and the delimiter after it, so erasing the last token
    // keeps the one before ("a b "). Insert and replace past the end append, while an out-of-range
    // swap or erase leaves the text alone. Append writes the set's first delimiter before the new
    // token.
    struct Case {
        const char* what;
        std::string text;
        std::string delimiters;
        bool skipEmpty;
        Edit edit;
        std::string expectedText;
        Tokens expected;
    } cases[] = {
        { "erase first", "a b c", "", false, [](Tokenizer& t) { t.erase(0); }, "b c", { "b", "c" } },
        { "erase middle", "a b c", "", false, [](Tokenizer& t) { t.erase(1); }, "a c", { "a", "c" } },
        { "erase last", "a b c", "", false, [](Tokenizer& t) { t.erase(2); }, "a b ", { "a", "b" } },
        { "erase out of range", "a b c", "", false, [](Tokenizer& t) { t.erase(3); }, "a b c",
            { "a", "b", "c" } },
        { "erase up to the next token", "a  b", "", false, [](Tokenizer& t) { t.erase(0); }, " b",
            { "", "b" } },
        { "erase an empty token", "a,,b", ",", false, [](Tokenizer& t) { t.erase(1); }, "a,b", { "a", "b" } },
        { "erase the trailing empty token", "a,,", ",", false, [](Tokenizer& t) { t.erase(1); }, "a,",
            { "a" } },
        { "erase skipping empties", "a,,b,c", ",", true, [](Tokenizer& t) { t.erase(0); }, "b,c",
            { "b", "c" } },
        { "erase all", "a b c", "", false,
            [](Tokenizer& t) {
                // Each erase(0) removes whatever token is first at that moment, so three calls
                // empty the three-token text.
                t.erase(0);
                t.erase(0);
                t.erase(0);
            },
            "", {} },
        { "insert", "a b c", "", false, [](Tokenizer& t) { t.insert(1, "x"); }, "a x b c",
            { "a", "x", "b", "c" } },
        { "insert first", "a b c", "", false, [](Tokenizer& t) { t.insert(0, "x"); }, "x a b c",
            { "x", "a", "b", "c" } },
        { "insert out of range", "a b c", "", false, [](Tokenizer& t) { t.insert(3, "d"); }, "a b c d",
            { "a", "b", "c", "d" } },
        { "replace", "a b c", "", false, [](Tokenizer& t) { t.replace(2, "zz"); }, "a b zz",
            { "a", "b", "zz" } },
        { "replace out of range", "a b c", "", false, [](Tokenizer& t) { t.replace(5, "d"); }, "a b c d",
            { "a", "b", "c", "d" } },
        { "replace an empty token", "a,,", ",", false, [](Tokenizer& t) { t.replace(1, "X"); }, "a,X,",
            { "a", "X" } },
        { "replace a leading empty token", ",a", ",", false, [](Tokenizer& t) { t.replace(0, "X"); }, "X,a",
            { "X", "a" } },
        { "replace by a delimiter", "a b", "", false, [](Tokenizer& t) { t.replace(0, "x y"); }, "x y b",
            { "x", "y", "b" } },
        { "swap", "a b c", "", false, [](Tokenizer& t) { t.swap(0, 2); }, "c b a", { "c", "b", "a" } },
        { "swap reversed", "a b c", "", false, [](Tokenizer& t) { t.swap(2, 0); }, "c b a",
            { "c", "b", "a" } },
        { "swap with itself", "a b c", "", false, [](Tokenizer& t) { t.swap(1, 1); }, "a b c",
            { "a", "b", "c" } },
        { "swap out of range", "a b c", "", false, [](Tokenizer& t) { t.swap(0, 3); }, "a b c",
            { "a", "b", "c" } },
        { "swap lengths", "ab,c,,def", ",", false, [](Tokenizer& t) { t.swap(0, 3); }, "def,c,,ab",
            { "def", "c", "", "ab" } },
        { "swap with an empty token", "ab,c,,def", ",", false, [](Tokenizer& t) { t.swap(1, 2); },
            "ab,,c,def", { "ab", "", "c", "def" } },
        { "append", "a b c", "", false, [](Tokenizer& t) { t.append("d"); }, "a b c d",
            { "a", "b", "c", "d" } },
        { "append to empty", "", "", false, [](Tokenizer& t) { t.append("x"); }, " x", { "", "x" } },
        { "append to empty skipping", "", "", true, [](Tokenizer& t) { t.append("x"); }, " x", { "x" } },
        { "append uses the first delimiter", "a", "/;", false, [](Tokenizer& t) { t.append("b"); }, "a/b",
            { "a", "b" } },
        { "set text", "a b c", "", false, [](Tokenizer& t) { t.setText("x  y"); }, "x  y", { "x", "", "y" } },
        { "clear", "a,b", ",", false, [](Tokenizer& t) { t.clear(); }, "", {} },
        { "edits after a NUL", withNul("a b", "c"), "", false, [](Tokenizer& t) { t.swap(0, 1); },
            withNul("b a", "c"), { "b", "a" } },
    };
    // Every case starts from a new Tokenizer, so one edit cannot leak into the next.
    for (const Case& c : cases) {
        Tokenizer t(c.text, c.delimiters, c.skipEmpty);
        c.edit(t);
        EXPECT_EQ(t.getText(), c.expectedText) << c.what;
        EXPECT_EQ(tokensOf(t), c.expected) << c.what;
        // The kept positions agree with what a fresh split of the text gives.
        Tokenizer fresh(t.getText(), c.delimiters, c.skipEmpty);
        EXPECT_EQ(tokensOf(fresh), tokensOf(t)) << c.what;
        // Replacing the last token in both writes at their stored offsets, so the texts differ if
        // the edit left a stale position; this is skipped when no token is left.
        if (t.count() > 0) {
            t.replace(t.count() - 1, "#");
            fresh.replace(fresh.count() - 1, "#");
            EXPECT_EQ(t.getText(), fresh.getText()) << c.what;
        }
    }
}

TEST(Tokenizer, ClearRestoresTheDefaultsButKeepsSkipEmpty)
{
    Tokenizer t("a,,b", ",", true);
    t.clear();
    EXPECT_EQ(t.count(), 0u);
    EXPECT_EQ(t.getText(), "");
    // After clear the set is back to space and tab, so the comma in "a,b" no longer splits.
    // skipEmpty, still true, drops the empty token between the two spaces.
    t.setText("a,b  c");
    EXPECT_EQ(tokensOf(t), (Tokens { "a,b", "c" }));
}

TEST(Tokenizer, CopiesAreIndependent)
{
    Tokenizer original("a,,b", ",", false);
    Tokenizer copy(original);
    EXPECT_EQ(tokensOf(copy), (Tokens { "a", "", "b" }));
    // Only the copy is edited; the original's tokens must stay as they were, so the copy needs its
    // own text and positions.
    copy.erase(0);
    copy.append("c");
    // erase(0) removes "a" with its comma, leaving ",b" whose first token is empty; append then
    // adds "c" after a comma.
    EXPECT_EQ(tokensOf(copy), (Tokens { "", "b", "c" }));
    EXPECT_EQ(tokensOf(original), (Tokens { "a", "", "b" }));
    Tokenizer assigned(true);
    // The target was built to skip empty tokens, yet after assignment it keeps the empty one, so
    // the flag is copied along with the text and set.
    assigned = original;
    EXPECT_EQ(tokensOf(assigned), (Tokens { "a", "", "b" }));
}
