/*
 * Tests IniFile, which reads the pairs of one named section from a file, lets code change them
 * with set, get and clear, walks them in byte order of keys with a first/next cursor, and writes
 * them back after a header line. Each test writes its input into the fixture's temporary
 * directory, loads or saves it, and compares the pairs that pairsOf collects through the cursor. A
 * load that succeeds replaces all earlier pairs and resets the cursor. A load that fails leaves
 * the pairs as they were.
 */
#include "engine/utils/inifile.h"
#include "support/fifoguard.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Each test works in a fresh temporary directory, removed afterwards.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test before any file is written if the temporary directory could not be
        // created.
        ASSERT_TRUE(temp.ok());
        dir = temp.path();
    }

    // Returns the full path of the written file, which is what load and save take.
    std::string write(const std::string& name, const std::string& content)
    {
        return temp.write(name, content);
    }
    std::string read(const std::string& path)
    {
        // Binary mode keeps CR bytes as written, so the file is compared byte for byte.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempDir temp;
    std::string dir;
};

// first starts the cursor and each next moves it on until it returns false, so the list keeps the
// cursor's own order. The expectations take that order to be the byte order of the keys.
Pairs pairsOf(IniFile& ini)
{
    Pairs pairs;
    std::string key, value;
    for (bool more = ini.first(key, value); more; more = ini.next(key, value))
        pairs.emplace_back(key, value);
    return pairs;
}

// Joins a and b around one embedded NUL, which a plain literal would end at. For example, nul("k",
// "=v") is the four bytes k, NUL, '=', 'v'.
std::string nul(const char* a, const char* b) { return std::string(a) + std::string(1, '\0') + b; }

} // namespace

TEST_F(IniFileTest, ParsesOneSection)
{
    // Lengths on each side of a 1024-byte limit. The cases below show that when no '=' appears in
    // a line's first 1024 bytes, byte 1024 is consumed as the separator whatever it is: a1024 +
    // "b" gives an empty value, and a1024 + "bcd=e" gives the value "cd=e".
    const std::string a1023(1023, 'a'), a1024(1024, 'a');
    struct Case {
        const char* what;
        std::string content;
        Pairs expected;
    } cases[] = {
        { "list then another section", "[list]\n0=a.crs\n;1=commented\n1=b.crs\n[other]\n2=c.crs\n",
            { { "0", "a.crs" }, { "1", "b.crs" } } },
        { "section missing", "[other]\n0=a\n", {} },
        { "empty file", "", {} },
        { "only a header", "[list]", {} },
        { "no trailing newline", "[list]\nk=v", { { "k", "v" } } },
        { "pairs before any header", "k=v\n[list]\nm=w\n", { { "m", "w" } } },
        { "key and = alone", "[list]\nk=\n", { { "k", "" } } },
        { "only = at index 0", "[list]\n=v\n", {} },
        { "= at 0 and later", "[list]\n=a=b\n", { { "=a", "b" } } },
        { "two = in the middle", "[list]\na=b=c\n", { { "a", "b=c" } } },
        { "blanks kept", "[list]\n   \n k = v \n", { { " k ", " v " } } },
        { "missing =", "[list]\nnoequals\n\n", {} },
        { "CR LF stays in the value", "[list]\r\nk=v\r\n", { { "k", "v\r" } } },
        { "CR after the header name", "[list\r\nk=v\n", {} },
        { "header without ]", "[list\nk=v\n", { { "k", "v" } } },
        { "text after ]", "[list] ; note\nk=v\n", { { "k", "v" } } },
        { "name ends at first ]", "[lis]t]\nk=v\n[list]\nm=w\n", { { "m", "w" } } },
        { "names compare exactly", "[List]\na=1\n[list ]\nb=2\n[ list]\nc=3\n[list]\nd=4\n",
            { { "d", "4" } } },
        { "repeat of the header ends", "[list]\na=1\n[list]\nb=2\n", { { "a", "1" } } },
        { "second occurrence not reached", "[list]\na=1\n[x]\nz=0\n[list]\nb=2\n", { { "a", "1" } } },
        { "comments everywhere", ";[list]\n[list]\n;[x]\n;k=v\nk=w\n", { { "k", "w" } } },
        { "later key replaces", "[list]\nk=1\nk=2\n", { { "k", "2" } } },
        { "keys in byte order", "[list]\nb=2\n10=x\na=1\n1=y\nB=3\n",
            { { "1", "y" }, { "10", "x" }, { "B", "3" }, { "a", "1" }, { "b", "2" } } },
        { "NUL bytes are ordinary", "[list]\n" + nul("k", "=v") + "\n" + nul("a=", "b") + "\n",
            { { "a", nul("", "b") }, { nul("k", ""), "v" } } },
        { "= at index 1023", "[list]\n" + a1023 + "=v\n", { { a1023, "v" } } },
        { "= at index 1024", "[list]\n" + a1024 + "=v\n", { { a1024, "v" } } },
        { "1024 without =", "[list]\n" + a1024 + "\n", {} },
        { "1025 without =", "[list]\n" + a1024 + "b\n", { { a1024, "" } } },
        { "longer without = in the first 1024", "[list]\n" + a1024 + "bcd=e\n", { { a1024, "cd=e" } } },
        { "very long value", "[list]\nk=" + std::string(1 << 20, 'v') + "\n",
            { { "k", std::string(1 << 20, 'v') } } },
    };
    for (const Case& c : cases) {
        // Every case overwrites the same file name.
        const std::string path = write("case.ini", c.content);
        IniFile ini;
        // A pair set before load must be gone after a successful load, so every expected list also
        // shows that the old pairs were dropped.
        ini.set("stale", "x");
        // Load reports success even when the section is absent or the file is empty. Only an
        // unreadable file makes it return false.
        EXPECT_TRUE(ini.load(path, "list")) << c.what;
        EXPECT_EQ(pairsOf(ini), c.expected) << c.what;
    }
}

TEST_F(IniFileTest, EmptySectionName)
{
    IniFile ini;
    // An empty name matches the header "[]". The pair before any header and the later [list]
    // section are both left out.
    ASSERT_TRUE(ini.load(write("e.ini", "a=0\n[]\nk=v\n[list]\nm=w\n"), ""));
    EXPECT_EQ(pairsOf(ini), (Pairs { { "k", "v" } }));
}

TEST_F(IniFileTest, UnreadableFileLeavesPairsAlone)
{
    // A named pipe with no writer is refused at once, not waited on.
    const std::string pipe = temp.fifo("pipe.ini");
    // The fifo helper returns an empty path when it cannot create the pipe.
    ASSERT_FALSE(pipe.empty());
    // A missing file, the directory itself, an empty path and a pipe with no writer must all fail
    // to load.
    for (const std::string& path : { dir + "/missing.ini", dir, std::string(), pipe }) {
        IniFile ini;
        ini.set("k", "v");
        bool loaded = true;
        // The guard helper is expected to report true, so load must return on the pipe rather than
        // block.
        EXPECT_TRUE(returnsWithoutAWriter(path, [&] { loaded = ini.load(path, "list"); })) << path;
        EXPECT_FALSE(loaded) << path;
        // A failed load keeps the pair that was set beforehand.
        EXPECT_EQ(pairsOf(ini), (Pairs { { "k", "v" } }));
    }
}

TEST_F(IniFileTest, LoadReplacesEarlierPairs)
{
    IniFile ini;
    ini.set("old", "1");
    std::string key, value;
    // Puts the cursor on the old pair, so the check after load shows the cursor does not resume
    // from there.
    ASSERT_TRUE(ini.first(key, value));
    ASSERT_TRUE(ini.load(write("a.ini", "[list]\nnew=2\n"), "list"));
    EXPECT_FALSE(ini.next(key, value)); // the cursor starts at the end again
    EXPECT_EQ(pairsOf(ini), (Pairs { { "new", "2" } }));
}

TEST_F(IniFileTest, CursorGetSetAndClear)
{
    IniFile ini;
    std::string key = "k", value = "v";
    // On an empty set neither call writes its out-parameters.
    EXPECT_FALSE(ini.next(key, value));
    EXPECT_FALSE(ini.first(key, value));
    EXPECT_EQ(key, "k");
    EXPECT_EQ(value, "v");

    ini.set("b", "2");
    ini.set("a", "1");
    ini.set("b", "3");
    EXPECT_EQ(ini.get("b"), "3");
    value = "stale";
    // The out-parameter form of get adds a missing key with an empty value, as the pair list below
    // shows.
    ini.get("missing", value);
    EXPECT_EQ(value, "");
    EXPECT_EQ(pairsOf(ini), (Pairs { { "a", "1" }, { "b", "3" }, { "missing", "" } }));
    // pairsOf left the cursor past the last pair.
    EXPECT_FALSE(ini.next(key, value)); // after the last pair

    // The copy takes over the cursor position along with the pairs.
    IniFile copy(ini);
    EXPECT_FALSE(copy.next(key, value));
    EXPECT_EQ(pairsOf(copy), pairsOf(ini));

    ini.clear();
    EXPECT_FALSE(ini.next(key, value));
    EXPECT_FALSE(ini.first(key, value));
    // Clearing the original leaves the copy's pairs in place.
    EXPECT_EQ(copy.get("a"), "1");
}

TEST_F(IniFileTest, SaveWritesPairsInKeyOrder)
{
    IniFile ini;
    ini.set("1", "b");
    ini.set("0", "a");
    ini.set("10", "c");
    const std::string path = dir + "/out.ini";
    // Content already in the file must be replaced, not appended to.
    write("out.ini", "old content that must go away\n");
    // The header is written as given, followed by a newline, and then one key=value line per pair
    // in byte order. Keys set as "1", "0", "10" come out as 0, 1, 10.
    ASSERT_TRUE(ini.save(path, "[list]"));
    EXPECT_EQ(read(path), "[list]\n0=a\n1=b\n10=c\n");

    IniFile back;
    ASSERT_TRUE(back.load(path, "list"));
    EXPECT_EQ(pairsOf(back), pairsOf(ini));

    // With no pairs and an empty header, the output is only the header's newline.
    ASSERT_TRUE(IniFile().save(path, ""));
    EXPECT_EQ(read(path), "\n");
}

TEST_F(IniFileTest, SaveReportsFailure)
{
    IniFile ini;
    ini.set("k", "v");
    // Both a missing parent directory and a path that is a directory must make save return false.
    EXPECT_FALSE(ini.save(dir + "/no/such/dir.ini", "[list]"));
    EXPECT_FALSE(ini.save(dir, "[list]"));
    // /dev/full opens for writing but fails every write with ENOSPC, so this checks that save
    // notices write errors and not only open errors.
    if (access("/dev/full", W_OK) == 0) {
        EXPECT_FALSE(ini.save("/dev/full", "[list]"));
    }
}
