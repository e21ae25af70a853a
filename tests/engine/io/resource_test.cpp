/*
 * Tests Resource, which turns a name into data from a plain file relative to the working directory
 * or from an archive entry. An archive entry is reached through an "archive:entry" name, through
 * archives searched in inclusion order before the disk, or through a link name set by symlinkAdd.
 * The resource tables are class-level state reached through static calls. SetUp therefore changes
 * into a fresh TempDir, and TearDown clears the tables, resets the last size and returns to the
 * previous directory. LogCapture collects log lines while it lives so that each test can pin the
 * exact messages.
 */
#include "engine/io/resource.h"
#include "engine/io/resourcefile.h"
#include "support/archivewriter.h"
#include "support/fifoguard.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <SDL2/SDL_rwops.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Messages = std::vector<std::string>;

// Buffers from Resource::read and Resource::readRaw are released with delete[], so the unique_ptr
// needs this deleter in place of the default delete.
struct ArrayDeleter {
    void operator()(char* p) const { delete[] p; }
};
using Bytes = std::unique_ptr<char, ArrayDeleter>;

// Every test runs inside a fresh temporary directory, so names are relative
// to the working directory just as the game's are; the previous working
// directory and empty resource tables are restored afterwards.
class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.ok());
        // getcwd with a null buffer and size 0 allocates the result, which must be released with
        // free. The old directory is saved before chdir so that TearDown can return to it.
        char* cwd = getcwd(nullptr, 0);
        ASSERT_NE(cwd, nullptr);
        previous = cwd;
        free(cwd);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }
    void TearDown() override
    {
        {
            // The inner block limits this capture to clear's own log lines, so they are swallowed
            // and not left to the test. previous is empty if SetUp failed before saving it, and
            // chdir is skipped in that case.
            LogCapture quiet(0);
            Resource::clear();
        }
        Resource::resetSize();
        if (!previous.empty()) {
            EXPECT_EQ(chdir(previous.c_str()), 0);
        }
    }

    void file(const std::string& name, const std::string& bytes)
    {
        // An ASSERT here ends only this helper. An empty path returned by dir.write counts as
        // failure.
        ASSERT_FALSE(dir.write(name, bytes).empty());
    }

    std::string read(const std::string& name)
    {
        // getSize reflects the last read, so it is taken right away. A null result becomes
        // "<null>" so that a failure compares as a distinct string.
        Bytes data(Resource::read(name));
        return data ? std::string(data.get(), Resource::getSize()) : std::string("<null>");
    }

    TempDir dir;
    std::string previous;
};

TEST_F(ResourceTest, PlainFiles)
{
    file("img/a.png", "PNG bytes");
    file("empty", "");
    LogCapture cap(31);

    Bytes a(Resource::read("img/a.png"));
    ASSERT_TRUE(a);
    EXPECT_EQ(Resource::getSize(), 9u);
    // Ten bytes are compared for a nine-byte file, because the buffer must carry one NUL just past
    // the reported size.
    EXPECT_EQ(std::string(a.get(), 10), std::string("PNG bytes\0", 10));

    Bytes empty(Resource::read("empty"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(Resource::getSize(), 0u);
    // An empty file still yields a buffer, holding only the terminating NUL.
    EXPECT_EQ(empty.get()[0], '\0');

    // A missing plain file is the caller's to report.
    EXPECT_EQ(Resource::read("img/missing.png"), nullptr);
    // On failure read resets the size to 0 and logs nothing, whereas readRaw below logs its own
    // error.
    EXPECT_EQ(Resource::getSize(), 0u);
    EXPECT_EQ(cap.messages(), Messages());

    Bytes raw(Resource::readRaw("img/a.png"));
    ASSERT_TRUE(raw);
    // EXPECT_STREQ relies on the same trailing NUL.
    EXPECT_STREQ(raw.get(), "PNG bytes");
    EXPECT_EQ(Resource::readRaw("img/missing.png"), nullptr);
    EXPECT_TRUE(cap.has("ERR: Resource.readRaw: Nie udalo sie otworzyc pliku \"img/missing.png\""));
}

TEST_F(ResourceTest, DirectoriesAndDevicesAreNotRead)
{
    dir.mkdir("folder");
    file("a.png", "abc");
    Bytes a(Resource::read("a.png"));
    ASSERT_EQ(Resource::getSize(), 3u);

    LogCapture cap(31);
    // A directory and a character device are both refused with a logged error. The size drops from
    // the 3 of the earlier read back to 0.
    EXPECT_EQ(Resource::read("folder"), nullptr);
    EXPECT_EQ(Resource::getSize(), 0u);
    EXPECT_EQ(Resource::read("/dev/null"), nullptr);
    EXPECT_EQ(cap.messages(),
        Messages({ "ERR: Resource.readRaw: \"folder\" nie jest zwyklym plikiem",
            "ERR: Resource.readRaw: \"/dev/null\" nie jest zwyklym plikiem" }));
    // The file status of a directory can be read, so it exists.
    EXPECT_TRUE(Resource::exists("folder"));
}

TEST_F(ResourceTest, NamedPipesAreRefusedWithoutWaiting)
{
    // Nothing ever writes to these pipes: a reader that opened one
    // blocking would wait for ever.
    for (const char* name : { "pipe", "stream", "pipe.crs", "packs/pipe.crs" })
        ASSERT_FALSE(dir.fifo(name).empty()) << name;
    LogCapture cap(31);
    std::string bytes = "untouched";
    bool read = true;
    // With no writer on the pipe, the call must still come back. readAll must then report failure,
    // empty the output string and set the size to 0.
    EXPECT_TRUE(returnsWithoutAWriter(dir.file("pipe"), [&] { read = Resource::readAll("pipe", bytes); }));
    EXPECT_FALSE(read);
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(Resource::getSize(), 0u);

    SDL_RWops* stream = nullptr;
    // getRW logs its chosen source, File, before it tries; the refused pipe adds no error line of
    // its own.
    EXPECT_TRUE(returnsWithoutAWriter(dir.file("stream"), [&] { stream = Resource::getRW("stream"); }));
    EXPECT_EQ(stream, nullptr);
    if (stream)
        SDL_RWclose(stream);

    EXPECT_TRUE(
        returnsWithoutAWriter(dir.file("pipe.crs"), [&] { read = Resource::readAll("pipe.crs:a", bytes); }));
    EXPECT_FALSE(read);
    bool included = false;
    EXPECT_TRUE(
        returnsWithoutAWriter(dir.file("packs/pipe.crs"), [&] { included = Resource::includeDir("packs"); }));
    // includeDir still returns true when one candidate in the folder fails; that failure is only
    // logged.
    EXPECT_TRUE(included);
    EXPECT_EQ(cap.messages(),
        Messages({ "ERR: Resource.readRaw: \"pipe\" nie jest zwyklym plikiem", "DBG: Resource.getRW: File",
            "ERR: ResourceFile.open: Nie udalo sie otworzyc pliku \"pipe.crs\"",
            "ERR: Resource.open: Nie udalo sie wczytac pliku \"pipe.crs\"",
            "ERR: ResourceFile.open: Nie udalo sie otworzyc pliku \"packs/pipe.crs\"",
            "ERR: Resource.open: Nie udalo sie wczytac pliku \"packs/pipe.crs\"" }));
}

TEST_F(ResourceTest, ShortReadIsAnError)
{
    // Kernel attribute files report a size of a page but hold a few bytes.
    const std::string path = "/sys/devices/system/cpu/online";
    struct stat status;
    // The test is skipped unless the file is regular and reports at least 64 bytes, because
    // otherwise no short read can be shown.
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 64)
        GTEST_SKIP() << "no file that reads shorter than its size";
    LogCapture cap(31);
    // A read that returns fewer bytes than stat reported counts as failure, not as a truncated
    // buffer.
    EXPECT_EQ(Resource::read(path), nullptr);
    EXPECT_EQ(Resource::getSize(), 0u);
    EXPECT_EQ(
        cap.messages(), Messages({ "ERR: Resource.readRaw: Nie udalo sie odczytac pliku \"" + path + "\"" }));
}

TEST_F(ResourceTest, ArchiveFormOpensTheArchiveOnce)
{
    file("pack.crs", ArchiveWriter().add("img/a.png", "from pack").addCompressed("z.txt", "zipped").bytes());
    LogCapture cap(15);
    // The first access opens pack.crs and keeps it open. The compressed entry logs its stored size
    // and its unpacked size.
    EXPECT_EQ(read("pack.crs:img/a.png"), "from pack");
    EXPECT_EQ(read("pack.crs:z.txt"), "zipped");
    EXPECT_TRUE(Resource::exists("pack.crs:img/a.png"));
    EXPECT_TRUE(Resource::isArchived("pack.crs:img/a.png"));
    // The archive stays open: removing its file does not matter any more.
    ASSERT_EQ(std::remove("pack.crs"), 0);
    EXPECT_EQ(read("pack.crs:img/a.png"), "from pack");
    // A missing entry is not tried as a plain file.
    EXPECT_EQ(read("pack.crs:img/b.png"), "<null>");
    EXPECT_FALSE(Resource::exists("pack.crs:img/b.png"));
    // The only log line is the unpack message: the read after removal and the missing lookup open
    // nothing new.
    EXPECT_EQ(cap.messages(),
        Messages({ "OK: ResourceFile.load: Rozpakowano plik \"z.txt\" ("
            + std::to_string(ArchiveWriter::compress("zipped").size()) + "B -> 6B)" }));
}

TEST_F(ResourceTest, NamesWithAColonAreNeverPlainFiles)
{
    file("D:/a.png", "plain");
    file(":a.png", "plain");
    LogCapture cap(31);
    // Everything before the colon is taken as the archive name, so this tries an archive called
    // "D" and never the plain file stored under that full name.
    EXPECT_EQ(read("D:/a.png"), "<null>");
    EXPECT_EQ(cap.messages(),
        Messages({ "ERR: ResourceFile.open: Nie udalo sie otworzyc pliku \"D\"",
            "ERR: Resource.open: Nie udalo sie wczytac pliku \"D\"" }));
    // A failed archive is not recorded, so it is tried again.
    cap.clear();
    EXPECT_FALSE(Resource::exists("D:/a.png"));
    // exists tries the open again and logs the same two lines, which shows that failed opens are
    // not cached.
    EXPECT_EQ(cap.messages().size(), 2u);

    cap.clear();
    // With nothing before the colon, nothing is opened and nothing is logged, and fileExists also
    // reports false.
    EXPECT_EQ(read(":a.png"), "<null>");
    EXPECT_FALSE(Resource::exists(":a.png"));
    EXPECT_FALSE(fileExists(":a.png"));
    EXPECT_EQ(cap.messages(), Messages());

    // A leading ':' is part of the name looked for in the included archives.
    file("colon.crs", ArchiveWriter().add("a.png", "wrong").add(":a.png", "right").bytes());
    ASSERT_TRUE(Resource::include("colon.crs"));
    // The included archive is searched for the whole name ":a.png", so that entry wins over
    // "a.png".
    EXPECT_EQ(read(":a.png"), "right");
}

TEST_F(ResourceTest, IncludedArchivesInOrderThenDisk)
{
    file("img/a.png", "disk");
    file("img/c.png", "disk only");
    file("first.crs", ArchiveWriter().add("img/b.png", "first b").bytes());
    file("second.crs", ArchiveWriter().add("img/a.png", "second a").add("img/b.png", "second b").bytes());
    file("third.crs", ArchiveWriter().add("img/a.png", "third a").bytes());
    ASSERT_TRUE(Resource::include("first.crs"));
    ASSERT_TRUE(Resource::include("second.crs"));
    ASSERT_TRUE(Resource::include("third.crs"));
    // The first hit in inclusion order wins. a.png is not in first.crs, so second.crs supplies it,
    // hiding both third.crs and the disk copy. b.png comes from first.crs, and c.png falls through
    // to the disk.
    EXPECT_EQ(read("img/a.png"), "second a");
    EXPECT_EQ(read("img/b.png"), "first b");
    EXPECT_EQ(read("img/c.png"), "disk only");
    // find gives the same entry whether it is reached by the search or by the explicit archive
    // form, and null for a file found only on disk.
    EXPECT_EQ(Resource::find("img/a.png"), Resource::find("second.crs:img/a.png"));
    EXPECT_EQ(Resource::find("img/c.png"), nullptr);
    EXPECT_TRUE(Resource::isArchived("img/b.png"));
    EXPECT_FALSE(Resource::isArchived("img/c.png"));
    EXPECT_TRUE(Resource::exists("img/c.png"));

    LogCapture cap(31);
    // An archive that cannot be opened is not included, and include returns false after two error
    // lines.
    EXPECT_FALSE(Resource::include("missing.crs"));
    EXPECT_EQ(cap.messages(),
        Messages({ "ERR: ResourceFile.open: Nie udalo sie otworzyc pliku \"missing.crs\"",
            "ERR: Resource.open: Nie udalo sie wczytac pliku \"missing.crs\"" }));
}

TEST_F(ResourceTest, DamagedEntryGivesNull)
{
    std::string bytes = ArchiveWriter().add("a.txt", "alpha").bytes();
    // Patches the word 4 bytes into the first table record, the stored size, so that the entry
    // reaches past the end of the archive.
    ArchiveWriter::putU32(bytes, ArchiveWriter::HEADER_SIZE + 4, 0xffffffffu);
    file("bad.crs", bytes);
    LogCapture cap(31);
    EXPECT_EQ(read("bad.crs:a.txt"), "<null>");
    EXPECT_EQ(Resource::getSize(), 0u);
    EXPECT_EQ(
        cap.messages(), Messages({ "ERR: ResourceFile.load: Plik \"a.txt\" wykracza poza koniec archiwum" }));
}

TEST_F(ResourceTest, IncludeList)
{
    file("a.crs", ArchiveWriter().add("x", "from a").bytes());
    file("b.crs", ArchiveWriter().add("x", "from b").add("y", "from b").bytes());
    file("list.ini", "[list]\n0=a.crs\n; comment\n1=b.crs\n2=x\n3=never.crs\n");
    LogCapture cap(31);
    // Only a.crs and b.crs are included, and nothing is logged for "x" or never.crs, so the list
    // is not read past b.crs.
    EXPECT_TRUE(Resource::includeList("list.ini"));
    EXPECT_EQ(cap.messages(), Messages({ "INFO: Resource.includeList: Wczytano 2 resfile" }));
    // x comes from a.crs because it was listed first, and y comes from b.crs.
    EXPECT_EQ(read("x"), "from a");
    EXPECT_EQ(read("y"), "from b");

    cap.clear();
    EXPECT_FALSE(Resource::includeList("none.ini"));
    EXPECT_EQ(cap.messages(),
        Messages({ "ERR: Resource.includeList: Nie udalo sie wczytac pliku listy \"none.ini\"" }));

    cap.clear();
    file("broken.ini", "[list]\n0=a.crs\n1=gone.crs\n");
    // A listed archive that fails to open makes includeList return false after logging the open
    // errors.
    EXPECT_FALSE(Resource::includeList("broken.ini"));
    EXPECT_EQ(cap.messages(),
        Messages({ "ERR: ResourceFile.open: Nie udalo sie otworzyc pliku \"gone.crs\"",
            "ERR: Resource.open: Nie udalo sie wczytac pliku \"gone.crs\"" }));

    cap.clear();
    file("nolist.ini", "[other]\n0=a.crs\n");
    // A file without a [list] section still succeeds and includes nothing.
    EXPECT_TRUE(Resource::includeList("nolist.ini"));
    EXPECT_EQ(cap.messages(), Messages({ "INFO: Resource.includeList: Wczytano 0 resfile" }));
}

TEST_F(ResourceTest, IncludeDirectory)
{
    file("packs/a.crs", ArchiveWriter().add("a", "A").bytes());
    file("packs/b.crs", ArchiveWriter().add("b", "B").bytes());
    file("packs/notes.txt", "not an archive");
    dir.mkdir("packs/sub");
    dir.mkdir("none");
    LogCapture cap(31);
    // notes.txt and the sub folder are passed over without any log line.
    EXPECT_TRUE(Resource::includeDir("packs"));
    EXPECT_EQ(read("a"), "A");
    EXPECT_EQ(read("b"), "B");
    EXPECT_EQ(cap.messages(), Messages());

    // An empty folder includes nothing and is no error.
    EXPECT_TRUE(Resource::includeDir("none"));
    // A missing folder returns false with a single error.
    EXPECT_FALSE(Resource::includeDir("missing"));
    EXPECT_EQ(cap.messages(),
        Messages({ "ERR: Resource.includeDir: Nie znaleziono folderu \"missing\" lub jest on pusty" }));

    cap.clear();
    // clear logs how many archives are open, here the two from packs, and afterwards their entries
    // are gone.
    Resource::clear();
    EXPECT_EQ(cap.messages(),
        Messages({ "INFO: Resource.clear: Czyszczenie, 2 resfile", "OK: Resource.clear: Wyczyszczono" }));
    EXPECT_EQ(read("a"), "<null>");
}

TEST_F(ResourceTest, IncludeDirectoryTakesTheNamesEndingInCrs)
{
    const struct {
        const char* name;
        bool included;
    } cases[] = {
        { "a.crs", true },
        { "acrs", true },
        { "crs", true },
        { "a.crs.bak", false },
        { "a.CRS", false },
        { "a.cr", false },
        { "a.rs", false },
    };
    // Each archive holds one entry named after its own file.
    for (const auto& c : cases)
        file(std::string("packs/") + c.name, ArchiveWriter().add(c.name, "in").bytes());
    dir.mkdir("packs/folder.crs");
    LogCapture cap(31);
    EXPECT_TRUE(Resource::includeDir("packs"));
    // Going by these cases, a name qualifies when it ends in "crs", case-sensitive. That takes
    // "acrs" and "crs" and leaves out "a.CRS" and "a.crs.bak".
    for (const auto& c : cases)
        EXPECT_EQ(Resource::isArchived(c.name), c.included) << c.name;
    // A folder whose name ends so is tried too; its failure is only logged.
    EXPECT_TRUE(cap.has("ERR: ResourceFile.open: Nie udalo sie otworzyc pliku \"packs/folder.crs\""));
    EXPECT_TRUE(cap.has("ERR: Resource.open: Nie udalo sie wczytac pliku \"packs/folder.crs\""));
}

TEST_F(ResourceTest, LinksAndUnlink)
{
    file("pack.crs", ArchiveWriter().add("img/a.png", "A").bytes());
    file("other.crs", ArchiveWriter().add("img/a.png", "other A").bytes());
    LogCapture cap(31);
    // The link target is opened at once, and "gfx:" names resolve in it.
    Resource::symlinkAdd("gfx", "pack.crs");
    EXPECT_EQ(read("gfx:img/a.png"), "A");
    // The target is opened but not included.
    EXPECT_EQ(read("img/a.png"), "<null>");

    // Relinking logs the replacement and points the name at the new archive.
    Resource::symlinkAdd("gfx", "other.crs");
    EXPECT_EQ(read("gfx:img/a.png"), "other A");
    // A link to a missing archive logs three errors and leaves the previous target in place.
    Resource::symlinkAdd("gfx", "missing.crs");
    EXPECT_EQ(read("gfx:img/a.png"), "other A");
    EXPECT_EQ(cap.messages(),
        Messages({ "DBG: Resource.symlinkAdd: gfx -> pack.crs",
            "INFO: Resource.symlinkAdd: Zastepowanie \"gfx\"", "DBG: Resource.symlinkAdd: gfx -> other.crs",
            "INFO: Resource.symlinkAdd: Zastepowanie \"gfx\"",
            "ERR: ResourceFile.open: Nie udalo sie otworzyc pliku \"missing.crs\"",
            "ERR: Resource.open: Nie udalo sie wczytac pliku \"missing.crs\"",
            "ERR: Resource.symlinkAdd: Nie udalo sie wczytac \"missing.crs\"" }));

    // After unlinking, the link name is an archive file name again.
    cap.clear();
    Resource::unlink("gfx");
    EXPECT_EQ(read("gfx:img/a.png"), "<null>");
    EXPECT_EQ(cap.messages(),
        Messages({ "ERR: ResourceFile.open: Nie udalo sie otworzyc pliku \"gfx\"",
            "ERR: Resource.open: Nie udalo sie wczytac pliku \"gfx\"" }));

    // An unlinked archive name opens the file anew, as a second archive.
    Resource::include("pack.crs");
    Resource::unlink("pack.crs");
    EXPECT_EQ(read("pack.crs:img/a.png"), "A");
    EXPECT_EQ(read("img/a.png"), "A");
    cap.clear();
    Resource::clear();
    EXPECT_TRUE(cap.has("INFO: Resource.clear: Czyszczenie, 3 resfile"));
}

struct RWCloser {
    // Streams from getRW are released with SDL_RWclose.
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using Stream = std::unique_ptr<SDL_RWops, RWCloser>;

std::string readAll(SDL_RWops* rw)
{
    std::string out;
    char buffer[64];
    size_t got;
    // Reads 64-byte chunks until SDL_RWread returns 0. With an object size of 1, the count
    // returned is a count of bytes.
    while ((got = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0)
        out.append(buffer, got);
    return out;
}

TEST_F(ResourceTest, Streams)
{
    file("music.ogg", "plain stream");
    file(
        "pack.crs", ArchiveWriter().add("music.ogg", "archived stream").addCompressed("z.ogg", "zz").bytes());
    LogCapture cap(31);
    Stream plain(Resource::getRW("music.ogg"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(readAll(plain.get()), "plain stream");
    Stream archived(Resource::getRW("pack.crs:music.ogg"));
    ASSERT_TRUE(archived);
    EXPECT_EQ(readAll(archived.get()), "archived stream");
    // A compressed entry cannot be streamed, and that case logs an error.
    EXPECT_EQ(Resource::getRW("pack.crs:z.ogg"), nullptr);
    // A missing archive entry gives null with no log line, so the Resfile line appears only once
    // an entry has been found.
    EXPECT_EQ(Resource::getRW("pack.crs:none.ogg"), nullptr);
    EXPECT_EQ(Resource::getRW("missing.ogg"), nullptr);
    EXPECT_EQ(cap.messages(),
        Messages({ "DBG: Resource.getRW: File", "DBG: Resource.getRW: Resfile",
            "DBG: Resource.getRW: Resfile", "ERR: ResourceFile.getRWops: Plik \"z.ogg\" jest skompresowany",
            "DBG: Resource.getRW: File" }));
}

} // namespace
