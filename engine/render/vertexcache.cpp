/*
 * Maps model paths to cache file names, validates cache files after they are read and writes them
 * through a temporary file. load() reads through VertexBuffer::load and then check(), clearing the
 * buffer on any refusal; save() writes name + ".tmp", syncs it to disk and renames it over name.
 */
#include "engine/render/vertexcache.h"

#include "engine/debug/log.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace Engine::Render {

namespace {

bool isFinite(const Vec4& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// Makes the written bytes of a closed file durable before the rename.
void flushToDisk(const std::string& path)
{
    // A file that cannot be reopened is not synced; save() still goes on to the rename.
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

std::string VertexCache::nameFor(const std::string& modelPath)
{
    if (modelPath.empty())
        return std::string();
    // Each '/'-separated part is compared whole, so "a/../b" is refused while "a/..b" and "..."
    // pass. After the last part, start moves past the size and the loop ends.
    size_t start = 0;
    while (start <= modelPath.size()) {
        size_t end = modelPath.find('/', start);
        if (end == std::string::npos)
            end = modelPath.size();
        if (modelPath.compare(start, end - start, "..") == 0)
            return std::string();
        start = end + 1;
    }
    return "cache/" + modelPath;
}

bool VertexCache::check(const std::vector<Vertex>& vertices, uint64_t fileSize)
{
    const uint64_t count = vertices.size();
    if (count == 0 || count % 3 != 0 || count > VertexBuffer::MAX_CACHED)
        return false;
    // Trailing bytes beyond the vertices count as damage: for n = 3 the file must be exactly 4 + 3
    // * 64 = 196 bytes.
    if (fileSize != 4 + count * sizeof(Vertex))
        return false;
    for (const Vertex& v : vertices) {
        if (!isFinite(v.position) || !isFinite(v.uv) || !isFinite(v.normal) || !isFinite(v.tangent))
            return false;
        if (v.position.w != 0.0f || v.uv.z != 0.0f || v.uv.w != 0.0f || v.normal.w != 0.0f
            || v.tangent.w != 0.0f)
            return false;
    }
    return true;
}

bool VertexCache::load(VertexBuffer& buffer, const std::string& name)
{
    if (!buffer.load(name)) {
        // buffer.load may fail after partly filling pending, so the buffer is cleared here too.
        buffer.clear();
        return false;
    }
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(name, error);
    if (error || !check(buffer.getPending(), size)) {
        Log::warning(LOG_HERE, "VertexCache.load: Plik \"%s\" jest uszkodzony, zostanie utworzony ponownie",
            name.c_str());
        buffer.clear();
        return false;
    }
    return true;
}

bool VertexCache::save(const VertexBuffer& buffer, const std::string& name)
{
    if (name.empty())
        return false;
    const std::string temporary = name + ".tmp";
    if (!buffer.save(temporary)) {
        // A partly written temporary file is removed so it does not linger next to the cache file.
        std::remove(temporary.c_str());
        return false;
    }
    flushToDisk(temporary);
    if (std::rename(temporary.c_str(), name.c_str()) != 0) {
        Log::error(LOG_HERE, "VertexCache.save: Nie udalo sie zamienic \"%s\" na \"%s\"", temporary.c_str(),
            name.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace Engine::Render
