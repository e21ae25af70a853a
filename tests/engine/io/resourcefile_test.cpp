/*
 * Tests ResourceFile, which opens one archive, reads its header and entry table into an entry list
 * and a DirNode tree, and then serves entries. Entries are served as NUL-terminated buffers, with
 * compressed ones unpacked, or as sizes, names, or read-only SDL streams. Archives are built with
 * ArchiveWriter inside a TempDir. Most tests reuse the fixture's archive member, while
 * DamagedArchives uses a fresh object for each case. The damage table patches single fields at
 * fixed offsets and pins, for each case, the exact log lines and the null result.
 */
#include "engine/io/resourcefile.h"
#include "support/archivewriter.h"
#include "support/fifoguard.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <SDL2/SDL_rwops.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Messages = std::vector<std::string>;

struct ArrayDeleter {
    void operator()(char* p) const { delete[] p; }
};
using Bytes = std::unique_ptr<char, ArrayDeleter>;

// Wraps exactly size bytes, so trailing or embedded NULs take part in comparisons.
std::string text(const Bytes& data, uint32_t size) { return std::string(data.get(), size); }

class ResourceFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.ok()); }

    // Writes into the temporary directory and returns the full path; the name is pack.crs unless
    // one is given.
    std::string write(const std::string& bytes, const std::string& name = "pack.crs")
    {
        return dir.write(name, bytes);
    }

    TempDir dir;
    ResourceFile archive;
};

TEST_F(ResourceFileTest, LoadsPlainAndCompressedEntries)
{
    // 5000 identical bytes compress to far fewer, so the stored size and the unpacked size differ
    // in the log line.
    const std::string big(5000, 'x');
    const std::string path = write(ArchiveWriter()
                                       .add("readme.txt", "hello")
                                       .addCompressed("img/big.bin", big)
                                       .add("img/empty", "")
                                       .bytes());
    ASSERT_TRUE(archive.open(path));
    EXPECT_EQ(archive.getEntryCount(), 3u);

    LogCapture cap(31);
    Bytes plain(archive.load("readme.txt"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(archive.getLastSize(), 5u);
    // Six bytes are compared because the buffer ends with a NUL just past the five reported.
    EXPECT_EQ(text(plain, 6), std::string("hello\0", 6));

    Bytes unpacked(archive.load("img/big.bin"));
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(archive.getLastSize(), 5000u);
    EXPECT_EQ(text(unpacked, 5000), big);
    EXPECT_EQ(unpacked.get()[5000], '\0');
    const uint32_t stored = uint32_t(ArchiveWriter::compress(big).size());
    // The log names the entry by its last path component, "big.bin", not by its full path.
    EXPECT_EQ(cap.messages(),
        Messages({ "OK: ResourceFile.load: Rozpakowano plik \"big.bin\" (" + std::to_string(stored)
            + "B -> 5000B)" }));

    Bytes empty(archive.load("img/empty"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(archive.getLastSize(), 0u);
    EXPECT_EQ(empty.get()[0], '\0');

    // A missing entry also resets getLastSize to 0.
    EXPECT_EQ(archive.load("missing"), nullptr);
    EXPECT_EQ(archive.getLastSize(), 0u);
}

TEST_F(ResourceFileTest, OffsetsRelativeToTheDataBase)
{
    // The entries are written with offsets counted from the data base, and both a plain entry and
    // a compressed entry must still resolve.
    const std::string path
        = write(ArchiveWriter().relativeOffsets(true).add("a", "first").addCompressed("b", "second").bytes());
    ASSERT_TRUE(archive.open(path));
    Bytes a(archive.load("a"));
    Bytes b(archive.load("b"));
    ASSERT_TRUE(a && b);
    EXPECT_STREQ(a.get(), "first");
    EXPECT_STREQ(b.get(), "second");
}

TEST_F(ResourceFileTest, EmptyArchiveOpensAndFindsNothing)
{
    ASSERT_TRUE(archive.open(write(ArchiveWriter().bytes())));
    EXPECT_EQ(archive.getEntryCount(), 0u);
    EXPECT_FALSE(archive.has("a"));
    // An index past the last entry gives an empty name rather than failing.
    EXPECT_EQ(archive.getEntryName(0), "");
    EXPECT_EQ(archive.getRoot().children.size(), 0u);
}

TEST_F(ResourceFileTest, DirectoryTree)
{
    const std::string path = write(ArchiveWriter()
                                       .add("img/a.png", "A")
                                       .add("img/b.png", "B")
                                       .add("img", "file named img")
                                       .add("img/a.png", "second copy")
                                       .add("x//y/z", "Z")
                                       .add("", "no name")
                                       .add("dir/", "trailing slash")
                                       .add(std::string("n\0ul", 4), "N")
                                       .bytes());
    ASSERT_TRUE(archive.open(path));
    // All eight records count as entries, including the duplicate path and the nameless ones.
    EXPECT_EQ(archive.getEntryCount(), 8u);

    const DirNode& root = archive.getRoot();
    ASSERT_EQ(root.children.size(), 4u); // img/, img, x/, n
    // The directory "img" and the file "img" are separate children, in record order. A lookup
    // matches a component only to a node of the right kind.
    EXPECT_EQ(root.children[0].kind, DirNode::KIND_DIRECTORY);
    EXPECT_EQ(root.children[0].name, "img");
    // The duplicate img/a.png gets its own third node beside a.png and b.png.
    ASSERT_EQ(root.children[0].children.size(), 3u);
    EXPECT_EQ(root.children[0].children[0].name, "a.png");
    EXPECT_EQ(root.children[0].children[1].name, "b.png");
    EXPECT_EQ(root.children[1].kind, DirNode::KIND_FILE);
    EXPECT_EQ(root.children[1].name, "img");

    // Lookups match the kind, skip empty components and find the first of
    // two equal paths.
    Bytes file(archive.load("img"));
    Bytes a(archive.load("img/a.png"));
    // A leading slash and a doubled slash are skipped like any empty component.
    Bytes z(archive.load("/x/y//z"));
    ASSERT_TRUE(file && a && z);
    EXPECT_STREQ(file.get(), "file named img");
    EXPECT_STREQ(a.get(), "A");
    EXPECT_STREQ(z.get(), "Z");
    EXPECT_TRUE(archive.has("img/b.png"));
    EXPECT_TRUE(archive.has("x/y/z"));
    EXPECT_FALSE(archive.has("img/c.png"));
    // "x/y" names a directory node, not a file. The empty path and "dir" have no file node at all.
    EXPECT_FALSE(archive.has("x/y"));
    EXPECT_FALSE(archive.has(""));
    EXPECT_FALSE(archive.has("dir"));
    EXPECT_EQ(archive.getUnpackedSize("img/b.png"), 1u);
    EXPECT_EQ(archive.getUnpackedSize("img/c.png"), 0u);

    // A name is cut at its first NUL; empty names and names ending in "/"
    // count as entries but have no place in the tree.
    EXPECT_TRUE(archive.has("n"));
    // Record 0 is named by its last component. Index 5 is the empty name, and index 8 is one past
    // the last record.
    EXPECT_EQ(archive.getEntryName(0), "a.png");
    EXPECT_EQ(archive.getEntryName(5), "");
    EXPECT_EQ(archive.getEntry(6)->path, "dir/");
    EXPECT_EQ(archive.getEntryName(6), "");
    EXPECT_EQ(archive.getEntryName(8), "");
}

TEST_F(ResourceFileTest, DeepPathsDoNotExhaustTheStack)
{
    std::string deep;
    // The loop builds 200000 levels of "d/". Building, searching and tearing down that chain must
    // not take stack space per level.
    for (int i = 0; i < 200000; ++i)
        deep += "d/";
    deep += "leaf";
    ASSERT_TRUE(archive.open(write(ArchiveWriter().add(deep, "deep").bytes())));
    Bytes leaf(archive.load(deep));
    ASSERT_TRUE(leaf);
    EXPECT_STREQ(leaf.get(), "deep");
    // close empties the tree, which destroys the whole deep chain.
    archive.close();
    EXPECT_EQ(archive.getRoot().children.size(), 0u);
}

TEST_F(ResourceFileTest, CloseAndReopen)
{
    const std::string first = write(ArchiveWriter().add("a", "1").bytes(), "first.crs");
    const std::string second = write(ArchiveWriter().add("b", "2").bytes(), "second.crs");
    ASSERT_TRUE(archive.open(first));
    // getFileSize equals the byte length of the archive as written.
    EXPECT_EQ(archive.getFileSize(), ArchiveWriter().add("a", "1").bytes().size());
    // Opening a second archive on the same object replaces the first, so none of the first
    // archive's entries remain.
    ASSERT_TRUE(archive.open(second));
    EXPECT_FALSE(archive.has("a"));
    EXPECT_TRUE(archive.has("b"));
    EXPECT_EQ(archive.getFileName(), second);
    // close resets the count and the size to 0, and load fails afterwards.
    archive.close();
    EXPECT_EQ(archive.getEntryCount(), 0u);
    EXPECT_EQ(archive.getFileSize(), 0u);
    EXPECT_EQ(archive.load("b"), nullptr);
}

TEST_F(ResourceFileTest, OpenAndLoadAndReadAll)
{
    const std::string bytes = ArchiveWriter().add("a", "abc").bytes();
    const std::string path = write(bytes);
    Bytes a(archive.openAndLoad(path, "a"));
    ASSERT_TRUE(a);
    EXPECT_STREQ(a.get(), "abc");
    // readAll returns the raw bytes of the whole file, checked here against the archive as
    // written.
    Bytes all(archive.readAll(path));
    ASSERT_TRUE(all);
    EXPECT_EQ(text(all, uint32_t(bytes.size())), bytes);

    LogCapture cap(31);
    EXPECT_EQ(archive.openAndLoad(dir.file("none.crs"), "a"), nullptr);
    EXPECT_EQ(archive.readAll(dir.file("none.crs")), nullptr);
    // A missing file logs exactly one line per call.
    EXPECT_EQ(cap.messages().size(), 2u);
}

// Each damage gives exactly its error lines and a null result, never more.
struct Damage {
    const char* name;
    // Each case builds its bytes only when called, so every case starts from an undamaged archive.
    std::function<std::string()> bytes;
    bool opens; // the header and table still read
    const char* entry; // the entry loaded when the archive opens
    Messages expected; // "%F" stands for the archive's path
    unsigned entriesKept; // entries left after a failed open
};

// Holds a.txt with 5 bytes followed by b.txt with 4 bytes; the record offsets below assume these
// names.
std::string twoEntries() { return ArchiveWriter().add("a.txt", "alpha").add("b.txt", "beta").bytes(); }

// Takes the bytes by value and returns the patched copy, so calls can nest, as in the wrap case
// that patches both offset and size.
std::string with(std::string bytes, size_t at, uint32_t value)
{
    ArchiveWriter::putU32(bytes, at, value);
    return bytes;
}

std::string compressedWithSize(uint32_t unpacked, bool corrupt = false)
{
    // Builds one record by hand so that the declared unpacked size can disagree with the real one;
    // the payload string is 38 bytes. corrupt inverts the last stored byte.
    ArchiveWriter::Record r;
    r.name = "z.bin";
    r.stored = ArchiveWriter::compress("compressed payload, compressed payload");
    if (corrupt)
        r.stored.back() = char(~r.stored.back()); // the Adler-32 check no longer matches
    r.flags = 1;
    r.unpackedSize = unpacked;
    return ArchiveWriter().addRecord(r).bytes();
}

// The first table record starts right after the header.
const size_t kFirst = ArchiveWriter::HEADER_SIZE;
// The patches use +0 for the offset, +4 for the stored size and +9 for the name length, and the
// name follows at +13. With the 5-byte "a.txt", the second record therefore starts 13 + 5 bytes
// after the first.
const size_t kSecond = kFirst + 13 + 5;

std::vector<Damage> damages()
{
    // These are messages shared by the entry-range cases and the table-reading cases.
    const std::string bad = "ERR: ResourceFile.load: Plik \"a.txt\" wykracza poza koniec archiwum";
    const std::string list = "ERR: ResourceFile.open: Problem z wczytaniem listy plikow z pliku \"%F\"";
    // An empty or four-byte file gets the header message with the extra too-small suffix, while a
    // 12-byte file gets the plain header message. entriesKept shows that a failed table read keeps
    // the records parsed so far. A cut in the second record keeps 1, a huge count keeps both real
    // records, and a huge first name length keeps none.
    return {
        { "empty file", [] { return std::string(); }, false, "",
            { "ERR: ResourceFile.open: Problem z wczytaniem naglowka pliku \"%F\" - plik za maly" }, 0 },
        { "four bytes", [] { return std::string("CRES"); }, false, "",
            { "ERR: ResourceFile.open: Problem z wczytaniem naglowka pliku \"%F\" - plik za maly" }, 0 },
        { "header cut short", [] { return twoEntries().substr(0, 12); }, false, "",
            { "ERR: ResourceFile.open: Problem z wczytaniem naglowka pliku \"%F\"" }, 0 },
        { "other magic",
            [] {
                std::string b = twoEntries();
                // Changing the first magic byte alone is enough to have the file refused.
                b[0] = 'X';
                return b;
            },
            false, "", { "ERR: ResourceFile.open: Plik \"%F\" nie jest poprawnym plikiem zasobow" }, 0 },
        { "version 1",
            [] {
                std::string b = twoEntries();
                // A version value below the written one and a value above it are both refused.
                b[ArchiveWriter::VERSION_AT] = 1;
                return b;
            },
            false, "", { "ERR: ResourceFile.open: Nieobslugiwana wersja pliku zasobow w \"%F\"" }, 0 },
        { "version 3",
            [] {
                std::string b = twoEntries();
                b[ArchiveWriter::VERSION_AT] = 3;
                return b;
            },
            false, "", { "ERR: ResourceFile.open: Nieobslugiwana wersja pliku zasobow w \"%F\"" }, 0 },
        { "table cut in the second record", [] { return twoEntries().substr(0, kSecond + 6); }, false, "",
            { list }, 1 },
        { "huge entry count", [] { return with(twoEntries(), ArchiveWriter::COUNT_AT, 0xffffffffu); }, false,
            "", { list }, 2 },
        { "huge name length", [] { return with(twoEntries(), kFirst + 9, 0xffffffffu); }, false, "", { list },
            0 },
        { "name length one past the end",
            [] {
                const std::string b = twoEntries();
                // The length is one more than the bytes left after the second record's fixed part,
                // so the name overruns the file by exactly one byte.
                return with(b, kSecond + 9, uint32_t(b.size() - (kSecond + 13) + 1));
            },
            false, "", { list }, 1 },
        { "offset past the end", [] { return with(twoEntries(), kFirst, 0x7fffffffu); }, true, "a.txt",
            { bad }, 0 },
        { "size past the end", [] { return with(twoEntries(), kFirst + 4, 1000); }, true, "a.txt", { bad },
            0 },
        { "offset plus size wraps 32 bits",
            [] { return with(with(twoEntries(), kFirst, 0xfffffff0u), kFirst + 4, 0x20); }, true, "a.txt",
            { bad }, 0 },
        { "data base plus offset wraps 32 bits",
            [] { return with(twoEntries(), ArchiveWriter::DATA_BASE_AT, 0xffffffffu); }, true, "a.txt",
            { bad }, 0 },
        { "largest stored size", [] { return with(twoEntries(), kFirst + 4, 0xffffffffu); }, true, "a.txt",
            { bad }, 0 },
        { "unpacked size larger than the data", [] { return compressedWithSize(100); }, true, "z.bin",
            { "ERR: ResourceFile.load: Rozmiar po rozpakowaniu nie zgadza sie z danymi \"z.bin\"" }, 0 },
        { "largest unpacked size", [] { return compressedWithSize(0xffffffffu); }, true, "z.bin",
            { "ERR: ResourceFile.load: Rozmiar po rozpakowaniu nie zgadza sie z danymi \"z.bin\"" }, 0 },
        { "unpacked size too small", [] { return compressedWithSize(10); }, true, "z.bin",
            { "ERR: ResourceFile.load: Bufor wyjsciowy jest za maly \"z.bin\"" }, 0 },
        { "damaged zlib stream", [] { return compressedWithSize(38, true); }, true, "z.bin",
            { "ERR: ResourceFile.load: Problem z rozpakowaniem danych wejsciowych \"z.bin\"" }, 0 },
    };
}

TEST_F(ResourceFileTest, DamagedArchives)
{
    for (const Damage& d : damages()) {
        SCOPED_TRACE(d.name);
        const std::string path = write(d.bytes());
        ASSERT_FALSE(path.empty());
        Messages expected;
        for (std::string line : d.expected) {
            // Only the first "%F" is replaced, which is all any expected line holds.
            const size_t at = line.find("%F");
            if (at != std::string::npos)
                line.replace(at, 2, path);
            expected.push_back(line);
        }
        // A fresh object for each case keeps entries from one damaged file out of the next.
        ResourceFile damaged;
        LogCapture cap(31);
        if (!d.opens) {
            EXPECT_FALSE(damaged.open(path));
            // After a failed open, the entry count is what was parsed before the failure.
            EXPECT_EQ(damaged.getEntryCount(), d.entriesKept);
        } else {
            ASSERT_TRUE(damaged.open(path));
            // An archive that does open must still refuse the bad entry and reset the last size.
            EXPECT_EQ(damaged.load(d.entry), nullptr);
            EXPECT_EQ(damaged.getLastSize(), 0u);
        }
        EXPECT_EQ(cap.messages(), expected);
    }
}

TEST_F(ResourceFileTest, MissingFileAndDirectory)
{
    LogCapture cap(31);
    const std::string missing = dir.file("missing.crs");
    EXPECT_FALSE(archive.open(missing));
    // A directory fails at the open step with the same message as a missing file.
    EXPECT_FALSE(archive.open(dir.path()));
    EXPECT_EQ(cap.messages(),
        Messages({ "ERR: ResourceFile.open: Nie udalo sie otworzyc pliku \"" + missing + "\"",
            "ERR: ResourceFile.open: Nie udalo sie otworzyc pliku \"" + dir.path() + "\"" }));
}

TEST_F(ResourceFileTest, NamedPipeIsRefusedWithoutWaiting)
{
    const std::string pipe = dir.fifo("pipe.crs");
    ASSERT_FALSE(pipe.empty());
    LogCapture cap(31);
    bool opened = true;
    // With no writer on the pipe, open must come back and fail with only the open error.
    EXPECT_TRUE(returnsWithoutAWriter(pipe, [&] { opened = archive.open(pipe); }));
    EXPECT_FALSE(opened);
    EXPECT_EQ(cap.messages(),
        Messages({ "ERR: ResourceFile.open: Nie udalo sie otworzyc pliku \"" + pipe + "\"" }));
}

struct RWCloser {
    void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
using Stream = std::unique_ptr<SDL_RWops, RWCloser>;

TEST_F(ResourceFileTest, StreamOverAnEntry)
{
    const std::string path = write(ArchiveWriter()
                                       .add("before", "xxxx")
                                       .add("ten", "0123456789")
                                       .add("after", "yyyy")
                                       .addCompressed("packed", "zzzz")
                                       .bytes());
    ASSERT_TRUE(archive.open(path));
    Stream rw(archive.getRWops("ten"));
    ASSERT_TRUE(rw);
    // The stream spans only the entry, so seeking 4 back from its end of 10 lands at 6.
    EXPECT_EQ(SDL_RWsize(rw.get()), 10);
    EXPECT_EQ(SDL_RWseek(rw.get(), -4, RW_SEEK_END), 6);
    char buffer[16] = {};
    EXPECT_EQ(SDL_RWread(rw.get(), buffer, 1, 8), 4u);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    // At the end, and past it, nothing more is read.
    EXPECT_EQ(SDL_RWread(rw.get(), buffer, 1, 8), 0u);
    EXPECT_EQ(SDL_RWseek(rw.get(), 20, RW_SEEK_SET), 20);
    EXPECT_EQ(SDL_RWread(rw.get(), buffer, 1, 8), 0u);
    // Whole objects only; a seek before the entry's start is refused.
    EXPECT_EQ(SDL_RWseek(rw.get(), 0, RW_SEEK_SET), 0);
    // Asking for four 3-byte objects at position 0 counts 3 whole objects out of the 10 bytes
    // left. tell then reports 10, so the partial last object was consumed as well.
    EXPECT_EQ(SDL_RWread(rw.get(), buffer, 3, 4), 3u);
    EXPECT_EQ(SDL_RWtell(rw.get()), 10);
    EXPECT_EQ(SDL_RWseek(rw.get(), -3, RW_SEEK_CUR), 7);
    EXPECT_EQ(SDL_RWread(rw.get(), buffer, 0, 4), 0u);
    // Writes return 0 objects, so the stream is read-only.
    EXPECT_EQ(SDL_RWseek(rw.get(), -1000000, RW_SEEK_SET), -1);
    EXPECT_EQ(SDL_RWwrite(rw.get(), "ab", 1, 2), 0u);

    // Loads do not move a stream.
    SDL_RWseek(rw.get(), 2, RW_SEEK_SET);
    Bytes after(archive.load("after"));
    // The position stays at 2 after loading another entry, so each stream keeps its own offset.
    EXPECT_EQ(SDL_RWread(rw.get(), buffer, 1, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "23");

    LogCapture cap(31);
    EXPECT_EQ(archive.getRWops("missing"), nullptr);
    EXPECT_EQ(archive.getRWops("packed"), nullptr);
    // The missing entry gives null silently, while the compressed one logs an error.
    EXPECT_EQ(cap.messages(), Messages({ "ERR: ResourceFile.getRWops: Plik \"packed\" jest skompresowany" }));
}

TEST_F(ResourceFileTest, NoStreamOverAnEntryPastTheEnd)
{
    ASSERT_TRUE(archive.open(write(with(twoEntries(), kFirst + 4, 1000))));
    LogCapture cap(31);
    // The same oversized stored size that makes load fail also stops getRWops from handing out a
    // stream.
    EXPECT_EQ(archive.getRWops("a.txt"), nullptr);
    EXPECT_EQ(cap.messages(),
        Messages({ "ERR: ResourceFile.getRWops: Plik \"a.txt\" wykracza poza koniec archiwum" }));
}

} // namespace
