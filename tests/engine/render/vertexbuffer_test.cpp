/*
 * Checks VertexBuffer's binary cache format: save writes a 4-byte vertex count and then the raw
 * bytes of each vertex, and load reads that layout back into the pending vertices. Hand-made files
 * from cacheFile, whose count and number of records can differ, drive the refusals. LogCapture
 * checks the exact log lines each path writes.
 */
#include "engine/render/vertexbuffer.h"

#include "support/logcapture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

using Engine::Render::Vertex;
using Engine::Render::VertexBuffer;

namespace {

// Position and uv depend on n, so vertices built from different indices differ, and a swapped or
// shifted record fails the byte comparison.
Vertex numbered(float n)
{
    Vertex v;
    v.position = Vec4(n, n + 1, n + 2, 0);
    v.uv = Vec4(n / 10, n / 20, 0, 0);
    v.normal = Vec4(0, 0, 1, 0);
    v.tangent = Vec4(1, 0, 0, 0);
    return v;
}

// The count is copied from the integer's own memory, so it is in host byte order. It is passed
// apart from the number of records so a header can claim more records than follow, e.g.
// cacheFile(4, 3) says 4 but holds three records.
std::string cacheFile(uint32_t count, unsigned vertices)
{
    std::string bytes(reinterpret_cast<const char*>(&count), 4);
    for (unsigned i = 0; i < vertices; ++i) {
        Vertex v = numbered(static_cast<float>(i));
        bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    return bytes;
}

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Compares raw bytes rather than fields, so every float bit and any padding must match.
bool sameVertex(const Vertex& a, const Vertex& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

TEST(VertexBufferCache, SavedVerticesComeBackByteForByte)
{
    TempDir dir;
    VertexBuffer out;
    for (int i = 0; i < 3; ++i)
        out.addVertex(numbered(static_cast<float>(i)));
    const std::string path = dir.file("model.cache");
    ASSERT_TRUE(out.save(path));
    // Fixes the on-disk layout: the count 3, then the three records in the order they were added.
    EXPECT_EQ(cacheFile(3, 3), contents(path));

    VertexBuffer in;
    ASSERT_TRUE(in.load(path));
    ASSERT_EQ(3u, in.getCount());
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_TRUE(sameVertex(out.getPending()[i], in.getPending()[i])) << i;
}

TEST(VertexBufferCache, ReadsAtMostOneHundredThousandVertices)
{
    TempDir dir;
    VertexBuffer buffer;
    const std::string most = dir.write("most.cache", cacheFile(100000, 100000));
    EXPECT_TRUE(buffer.load(most));
    EXPECT_EQ(100000u, buffer.getCount());

    // Only one record follows the count of 100001, so the count alone must cause the refusal.
    const std::string tooMany = dir.write("many.cache", cacheFile(100001, 1));
    LogCapture cap(15);
    EXPECT_FALSE(buffer.load(tooMany));
    // The first line shows that load clears the 100000 vertices kept from the previous load before
    // it reads the new count.
    EXPECT_EQ(
        (std::vector<std::string> {
            "INFO: VertexBuffer.finalize: Czyszczenie bufora [GLid: 0][size: 100000]",
            "INFO: VertexBuffer.load: Plik \"" + tooMany + "\" zawiera 100001 wierzcholkow",
            "ERR: VertexBuffer.load: Ponad 100'000 wierzcholkow wydaje sie malo prawdopodobne - przerywanie",
        }),
        cap.messages());
    EXPECT_EQ(0u, buffer.getCount());
}

TEST(VertexBufferCache, AShortFileKeepsTheVerticesReadAndZerosAfterThem)
{
    TempDir dir;
    const std::string path = dir.write("short.cache", cacheFile(4, 3));
    VertexBuffer buffer;
    LogCapture cap(15);
    EXPECT_FALSE(buffer.load(path));
    EXPECT_TRUE(
        cap.has("ERR: VertexBuffer.load: Wystapil problem przy odczytywaniu z pliku \"" + path + "\""));
    // Pending keeps as many entries as the header claims even though the read failed: the three
    // records that were read, then a value-initialized fourth.
    ASSERT_EQ(4u, buffer.getPending().size());
    EXPECT_TRUE(sameVertex(numbered(2), buffer.getPending()[2]));
    EXPECT_TRUE(sameVertex(Vertex(), buffer.getPending()[3]));
}

TEST(VertexBufferCache, BrokenFilesAreRefusedWithTheirLine)
{
    TempDir dir;
    struct Case {
        std::string path;
        std::string line;
    };
    // Two bytes are shorter than the 4-byte count, which is reported with the "(size)" suffix; the
    // missing file fails earlier, at opening.
    const std::string tiny = dir.write("tiny.cache", std::string("\x01\x00", 2));
    const std::string missing = dir.file("missing.cache");
    const Case cases[] = {
        { tiny,
            "ERR: VertexBuffer.load: Wystapil problem przy odczytywaniu z pliku \"" + tiny + "\" (size)" },
        { missing, "ERR: VertexBuffer.load: Nie udalo sie otworzyc pliku \"" + missing + "\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        VertexBuffer buffer;
        LogCapture cap(15);
        EXPECT_FALSE(buffer.load(c.path));
        EXPECT_TRUE(cap.has(c.line));
    }
}

TEST(VertexBufferCache, AnEmptyBufferWritesNoFile)
{
    TempDir dir;
    VertexBuffer buffer;
    LogCapture cap(15);
    // An empty buffer fails with a warning and must not create even an empty file.
    EXPECT_FALSE(buffer.save(dir.file("empty.cache")));
    EXPECT_TRUE(cap.has("WARN: VertexBuffer.save: Bufor jest pusty lub zamkniety"));
    EXPECT_FALSE(std::ifstream(dir.file("empty.cache")).good());
}

TEST(VertexBufferCache, AFileThatCannotBeOpenedIsReported)
{
    TempDir dir;
    VertexBuffer buffer;
    buffer.addVertex(numbered(1));
    LogCapture cap(15);
    EXPECT_FALSE(buffer.save(dir.file("no/such/dir.cache")));
    EXPECT_TRUE(cap.has(
        "ERR: VertexBuffer.save: Nie udalo sie otworzyc pliku \"" + dir.file("no/such/dir.cache") + "\""));
}
