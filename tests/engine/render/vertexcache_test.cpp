/*
 * Checks VertexCache, which maps a model path to a file under cache/, writes a VertexBuffer to
 * that file and reads it back with stricter checks than the buffer's own load. The tests build
 * files of a count followed by raw Vertex records. Every malformed or implausible file must be
 * refused, with the buffer left empty and a warning that the file will be rebuilt. A save, whether
 * it succeeds or fails, must leave no name + ".tmp" file behind.
 */
#include "engine/render/vertexcache.h"

#include "support/logcapture.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Engine::Render::Vertex;
using Engine::Render::VertexBuffer;
using Engine::Render::VertexCache;

namespace {

// Makes count triangles of three vertices each. Positions and uv vary by index, so a misplaced
// record changes the bytes; normals and tangents are fixed unit vectors.
std::vector<Vertex> triangles(unsigned count)
{
    std::vector<Vertex> out(count * 3);
    for (size_t i = 0; i < out.size(); ++i) {
        const float f = static_cast<float>(i);
        out[i].position = Vec4(f, f + 0.5f, -f, 0);
        out[i].uv = Vec4(f / 8, 1 - f / 8, 0, 0);
        out[i].normal = Vec4(0, 0, 1, 0);
        out[i].tangent = Vec4(-1, 0, 0, 0);
    }
    return out;
}

// The bytes of a cache file: a count, then the records.
std::string cacheBytes(uint32_t count, const std::vector<Vertex>& vertices)
{
    std::string bytes(reinterpret_cast<const char*>(&count), 4);
    bytes.append(reinterpret_cast<const char*>(vertices.data()), vertices.size() * sizeof(Vertex));
    return bytes;
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Equal only when both have the same length and identical bytes.
bool sameVertices(const std::vector<Vertex>& a, const std::vector<Vertex>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex)) == 0;
}

} // namespace

TEST(VertexCache, NamesTheFileUnderCache)
{
    struct Case {
        const char* model;
        const char* cache;
    } cases[] = {
        { "models/x.obj", "cache/models/x.obj" },
        { "x.obj", "cache/x.obj" },
        { "models/..x/x..obj", "cache/models/..x/x..obj" },
        // Paths that could climb out of the cache directory get none.
        { "", "" },
        { "../x.obj", "" },
        { "models/../../x.obj", "" },
        { "models/..", "" },
        { "..", "" },
    };
    // "models/..x/x..obj" is kept because only a whole ".." path component is refused, not dots
    // inside a name; an empty model name also gives an empty result.
    for (const Case& c : cases)
        EXPECT_EQ(VertexCache::nameFor(c.model), c.cache) << c.model;
}

TEST(VertexCache, WritesAndReadsBackTheVertices)
{
    TempDir dir;
    // The name given to save is the cache file itself, and the test reads exactly that path back.
    const std::string name = dir.file("x.obj");
    VertexBuffer written;
    const std::vector<Vertex> vertices = triangles(2);
    for (const Vertex& v : vertices)
        written.addVertex(v);
    ASSERT_TRUE(VertexCache::save(written, name));
    // Six vertices (two triangles) give the header 6, followed by the records in the order they
    // were added.
    EXPECT_EQ(readFile(name), cacheBytes(6, vertices));
    EXPECT_FALSE(std::filesystem::exists(name + ".tmp"));

    VertexBuffer read;
    ASSERT_TRUE(VertexCache::load(read, name));
    EXPECT_TRUE(sameVertices(read.getPending(), vertices));
}

TEST(VertexCache, RefusesFilesItDidNotWriteWhole)
{
    const std::vector<Vertex> good = triangles(2);
    // Copies the two good triangles, lets the lambda spoil one field and keeps the honest count of
    // 6, so only that field can cause the refusal.
    auto with = [&](void (*change)(std::vector<Vertex>&)) {
        std::vector<Vertex> v = good;
        change(v);
        return cacheBytes(6, v);
    };
    // 100002 is 3 × 33334 and 0xFFFFFFFF is 3 × 1431655765, so both counts are whole triangles and
    // only their size can refuse them. By contrast, count 5 is refused for leaving a triangle
    // unfinished, and a nonzero uv.w is refused although the floats are finite.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        { "empty file", "" },
        { "shorter than the count", std::string("\x06\x00", 2) },
        { "count of zero", cacheBytes(0, {}) },
        { "fewer vertices than counted", cacheBytes(6, triangles(1)) + std::string(64 * 2, '\0') },
        { "bytes after the vertices", cacheBytes(6, good) + "x" },
        { "not whole triangles", cacheBytes(5, std::vector<Vertex>(good.begin(), good.begin() + 5)) },
        { "absurd count", cacheBytes(0xFFFFFFFFu, good) },
        { "one above the limit", cacheBytes(100002, {}) },
        { "NaN position", with([](std::vector<Vertex>& v) { v[4].position.y = std::nanf(""); }) },
        { "infinite normal", with([](std::vector<Vertex>& v) { v[0].normal.z = HUGE_VALF; }) },
        { "infinite tangent", with([](std::vector<Vertex>& v) { v[5].tangent.x = -HUGE_VALF; }) },
        { "padding used", with([](std::vector<Vertex>& v) { v[2].uv.w = 1.0f; }) },
    };
    // Each case gets its own temporary directory, so no file from one case can be read by the
    // next.
    for (const Case& c : cases) {
        TempDir dir;
        const std::string name = dir.write("x.obj", c.bytes);
        ASSERT_FALSE(name.empty());
        LogCapture cap;
        VertexBuffer buffer;
        EXPECT_FALSE(VertexCache::load(buffer, name)) << c.what;
        // A refused file must leave neither pending vertices nor a count, so none of the bad data
        // is used.
        EXPECT_TRUE(buffer.getPending().empty()) << c.what;
        EXPECT_EQ(buffer.getCount(), 0u) << c.what;
    }
}

TEST(VertexCache, ARefusedFileWarnsThatItIsRebuilt)
{
    TempDir dir;
    // Four trailing bytes are enough to make an otherwise valid file count as damaged and trigger
    // the rebuild warning.
    const std::string name = dir.write("x.obj", cacheBytes(6, triangles(2)) + "junk");
    LogCapture cap;
    VertexBuffer buffer;
    EXPECT_FALSE(VertexCache::load(buffer, name));
    EXPECT_TRUE(cap.has(
        "WARN: VertexCache.load: Plik \"" + name + "\" jest uszkodzony, zostanie utworzony ponownie"));
}

TEST(VertexCache, AFailedWriteLeavesTheOldFileAndNoTemporary)
{
    TempDir dir;
    const std::string name = dir.write("x.obj", cacheBytes(3, triangles(1)));
    const std::string before = readFile(name);

    LogCapture cap;
    VertexBuffer empty;
    // Saving an empty buffer fails, and the existing file keeps its old bytes.
    EXPECT_FALSE(VertexCache::save(empty, name));
    EXPECT_EQ(readFile(name), before);
    EXPECT_FALSE(std::filesystem::exists(name + ".tmp"));

    // No directory to write into: nothing is made.
    VertexBuffer full;
    full.addVertex(Vertex());
    const std::string missing = dir.file("no/such/dir/x.obj");
    // Save fails when the target directory is missing and does not create it; an empty name is
    // refused too.
    EXPECT_FALSE(VertexCache::save(full, missing));
    EXPECT_FALSE(std::filesystem::exists(dir.file("no")));
    EXPECT_FALSE(VertexCache::save(full, ""));
}
