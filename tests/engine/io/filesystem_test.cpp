/*
 * Tests the status and listing helpers, getModificationTime, getCreationTime and listDirectory,
 * each through both its narrow and its wide path overload. Each test works inside a directory made
 * by mkdtemp in SetUp. touch and makeDir record every path they create so that TearDown can remove
 * them newest first and then remove the directory itself. Wide paths are built with widen, which
 * maps ASCII unchanged, so non-ASCII wide names are written with escapes instead.
 */
#include "engine/io/filesystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Each test works in a fresh temporary directory, removed afterwards.
class FileSystemTest : public ::testing::Test {
protected:
    // Uses TMPDIR only when it is set and non-empty, otherwise /tmp. mkdtemp rewrites the trailing
    // XXXXXX in place, which is why a writable std::string buffer is passed to it. If the call
    // fails, the ASSERT ends the test before dir is set.
    void SetUp() override
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tulbenki_fs_XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        // Removing in reverse order deletes anything created inside a subdirectory before that
        // subdirectory, because std::remove only deletes empty directories. rmdir can then succeed
        // on the emptied top directory.
        for (auto it = created.rbegin(); it != created.rend(); ++it)
            std::remove(it->c_str());
        rmdir(dir.c_str());
    }

    // Records the path for TearDown even when fopen fails, so a failure is reported through
    // EXPECT_NE while the caller still gets the path back.
    std::string touch(const std::string& name)
    {
        const std::string path = dir + "/" + name;
        FILE* f = std::fopen(path.c_str(), "w");
        EXPECT_NE(f, nullptr) << path;
        if (f)
            std::fclose(f);
        created.push_back(path);
        return path;
    }
    std::string makeDir(const std::string& name)
    {
        const std::string path = dir + "/" + name;
        EXPECT_EQ(mkdir(path.c_str(), 0700), 0) << path;
        created.push_back(path);
        return path;
    }
    // Sets both the access time and the modification time to the same whole second. An ASSERT
    // inside a void helper returns only from the helper, not from the calling test.
    static void setModificationTime(const std::string& path, time_t seconds)
    {
        struct timespec times[2] = { { seconds, 0 }, { seconds, 0 } };
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    std::string dir;
    std::vector<std::string> created;
};

// Copies each char into a wchar_t one for one, so only ASCII text keeps its characters; this is
// all the tests pass through it.
std::wstring widen(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

} // namespace

TEST_F(FileSystemTest, ModificationTimeOfAFile)
{
    const std::string path = touch("plik.txt");
    setModificationTime(path, 1234567890);
    // Both overloads must return exactly the whole seconds set by setModificationTime.
    EXPECT_EQ(getModificationTime(path), 1234567890);
    EXPECT_EQ(getModificationTime(widen(path)), 1234567890);
}

TEST_F(FileSystemTest, WidePathsNameTheUtf8File)
{
    // "żółw.txt" on disk is the UTF-8 bytes of the name.
    const std::string path = touch("\xc5\xbc\xc3\xb3\xc5\x82w.txt");
    setModificationTime(path, 1500000000);
    // The wide name is spelled as code points, so this passes only if the wide overload reaches
    // the same UTF-8 bytes that touch created.
    EXPECT_EQ(getModificationTime(widen(dir) + L"/\u017c\u00f3\u0142w.txt"), 1500000000);
    // Only a non-zero value is required, because the status-change time depends on when touch ran.
    EXPECT_NE(getCreationTime(widen(dir) + L"/\u017c\u00f3\u0142w.txt"), 0);
}

TEST_F(FileSystemTest, CreationTimeIsTheStatusChangeTime)
{
    // The result is bracketed by std::time before and after, with two seconds of slack on each
    // side. The far-past mtime shows the result is not taken from the modification time, while
    // utimensat itself moves the status-change time into the window.
    const time_t before = std::time(nullptr);
    const std::string path = touch("nowy.txt");
    setModificationTime(path, 1000000000); // the mtime must not leak into it
    const time_t after = std::time(nullptr);
    for (int t : { getCreationTime(path), getCreationTime(widen(path)) }) {
        EXPECT_GE(t, before - 2);
        EXPECT_LE(t, after + 2);
    }
}

TEST_F(FileSystemTest, UnreadableStatusGivesZero)
{
    const std::string missing = dir + "/brak.txt";
    // The prefix "a" exists on disk, so this expects 0 rather than the status of whatever the path
    // would be cut down to at the embedded NUL.
    const std::string withNul = touch("a") + std::string(1, '\0') + "b";
    // A lone 0xD800 is an unpaired high surrogate, so this wide path has no valid UTF-8 form.
    const std::wstring badWide = widen(dir) + L"/" + static_cast<wchar_t>(0xD800);
    // The empty string is a case as well, and every case is tried through both overloads.
    for (const std::string& path : { missing, withNul, std::string() }) {
        EXPECT_EQ(getModificationTime(path), 0);
        EXPECT_EQ(getCreationTime(path), 0);
        EXPECT_EQ(getModificationTime(widen(path)), 0);
        EXPECT_EQ(getCreationTime(widen(path)), 0);
    }
    EXPECT_EQ(getModificationTime(badWide), 0);
    EXPECT_EQ(getCreationTime(badWide), 0);
}

TEST_F(FileSystemTest, EmptyDirectoryListsItsOwnTwoEntries)
{
    std::vector<std::string> names = { "kept" };
    // The return value counts only the names appended. Earlier elements stay in place, "." and
    // ".." come first, and so an empty directory gives 2.
    EXPECT_EQ(listDirectory(dir, names), 2);
    EXPECT_EQ(names, (std::vector<std::string> { "kept", ".", ".." }));

    std::vector<std::wstring> wide = { L"kept" };
    EXPECT_EQ(listDirectory(widen(dir), wide), 2);
    EXPECT_EQ(wide, (std::vector<std::wstring> { L"kept", L".", L".." }));
}

TEST_F(FileSystemTest, ListsFilesAndSubdirectoriesAfterTheOwnEntries)
{
    touch("a.crs");
    touch("..b"); // only "." and ".." themselves are the directory's own entries
    touch(".c");
    makeDir("sub");
    std::vector<std::string> names;
    // The result is the two own entries plus the four created names. Only the first two positions
    // are fixed, so the rest is sorted before it is compared.
    ASSERT_EQ(listDirectory(dir, names), 6);
    EXPECT_EQ(names[0], ".");
    EXPECT_EQ(names[1], "..");
    std::vector<std::string> rest(names.begin() + 2, names.end());
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, (std::vector<std::string> { "..b", ".c", "a.crs", "sub" }));
}

TEST_F(FileSystemTest, WideListingGivesNamesThatOpenAgain)
{
    // One UTF-8 name and one that is not valid UTF-8.
    setModificationTime(touch("\xc5\xbc\xc3\xb3\xc5\x82w"), 1600000000);
    setModificationTime(touch("bad\xff"), 1700000000);
    std::vector<std::wstring> names;
    // Expects 4: "." and "..", followed by the two created names.
    ASSERT_EQ(listDirectory(widen(dir), names), 4);
    std::vector<std::wstring> rest(names.begin() + 2, names.end());
    std::sort(rest.begin(), rest.end());
    ASSERT_EQ(rest.size(), 2u);
    // The byte 0xFF that is not valid UTF-8 must come back as 0xDC00 plus the byte, giving 0xDCFF.
    // The lookups below must find the same files again, so the mapping has to round-trip.
    EXPECT_EQ(rest[0], L"bad" + std::wstring(1, static_cast<wchar_t>(0xDCFF)));
    EXPECT_EQ(rest[1], L"\u017c\u00f3\u0142w");
    EXPECT_EQ(getModificationTime(widen(dir) + L"/" + rest[0]), 1700000000);
    EXPECT_EQ(getModificationTime(widen(dir) + L"/" + rest[1]), 1600000000);
}

TEST_F(FileSystemTest, NoDirectoryListsNothing)
{
    const std::string file = touch("plik.txt");
    // The cases are a regular file, a missing path, the empty string and a path with an embedded
    // NUL. Each must return 0 and leave the vector as it was.
    const std::string cases[] = { file, dir + "/brak", "", dir + std::string(1, '\0') + "x" };
    for (const std::string& path : cases) {
        std::vector<std::string> names = { "kept" };
        EXPECT_EQ(listDirectory(path, names), 0) << path;
        EXPECT_EQ(names, std::vector<std::string> { "kept" });
        std::vector<std::wstring> wide = { L"kept" };
        EXPECT_EQ(listDirectory(widen(path), wide), 0) << path;
        EXPECT_EQ(wide, std::vector<std::wstring> { L"kept" });
    }
    std::vector<std::wstring> wide;
    // 0x110000 is one past the largest Unicode code point, so this wide path cannot be encoded at
    // all.
    EXPECT_EQ(listDirectory(widen(dir) + static_cast<wchar_t>(0x110000), wide), 0);
    EXPECT_TRUE(wide.empty());
}
