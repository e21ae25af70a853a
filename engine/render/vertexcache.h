// VertexCache: the vertex cache file of a model, checked before it is used
// and replaced whole when it is written.
//
// The file of the model path p is "cache/" + p, in the format of
// VertexBuffer::save and VertexBuffer::load (a 32-bit count n, then n
// 64-byte vertices). A file read back is used only when it is exactly
// 4 + 64 n bytes long, n is a non-zero multiple of 3 (whole triangles) and
// every vertex is one the model loader could have made (finite values, zero
// padding); anything else is refused with a warning, so the model is read
// from its OBJ file again and the cache rewritten. Writing goes to a
// temporary file next to the cache file, which is flushed to disk and then
// renamed over it, so a crash leaves the old file or the new one, never half
// of one. Directories are not made. Needs the log and VertexBuffer (no GL
// for the file parts).
#pragma once

#include "engine/render/vertex.h"
#include "engine/render/vertexbuffer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Render {

class VertexCache {
public:
    // "cache/" + the model path; empty when the path is empty or has a ".."
    // part, which could put the cache file outside "cache/" (over a file of
    // the game, even the model's own).
    static std::string nameFor(const std::string& modelPath);
    // True when the vertices read from a file of fileSize bytes may be used.
    static bool check(const std::vector<Vertex>& vertices, uint64_t fileSize);
    // VertexBuffer::load, then the check; a refused file leaves the buffer
    // empty.
    static bool load(VertexBuffer& buffer, const std::string& name);
    // Writes the buffer's pending vertices to name by way of name + ".tmp".
    static bool save(const VertexBuffer& buffer, const std::string& name);
};

} // namespace Engine::Render
