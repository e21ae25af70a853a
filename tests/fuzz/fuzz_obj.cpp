// Feeds arbitrary bytes to the OBJ reader as a model file (and to the MTL
// reader as the material file it names), then builds the triangles and
// checks that every vertex is one the vertex cache would take back.
#include "engine/debug/log.h"
#include "engine/render/material.h"
#include "engine/render/mtlreader.h"
#include "engine/render/objreader.h"
#include "engine/render/vertexcache.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using Engine::Render::Material;
using Engine::Render::MtlReader;
using Engine::Render::ObjReader;
using Engine::Render::Vertex;
using Engine::Render::VertexCache;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        Log::setLevelMask(0);
        return true;
    }();
    (void)quiet;

    const std::string text(reinterpret_cast<const char*>(data), size);
    Material material;
    bool mtlRead = false;
    // The first mtllib reads the same bytes as an MTL file.
    auto readMaterial = [&](const std::string& path) {
        if (mtlRead)
            return false;
        mtlRead = true;
        MtlReader reader;
        reader.parse(text, path, material);
        return true;
    };

    ObjReader materials;
    materials.parse(text, "models/fuzz.obj", true, readMaterial);

    mtlRead = false;
    ObjReader reader;
    if (!reader.parse(text, "models/fuzz.obj", false, readMaterial))
        return 0;
    std::vector<Vertex> vertices;
    reader.makeVertices(vertices);
    if (vertices.size() != reader.getFaces().size() * 3)
        std::abort();
    if (!vertices.empty() && !VertexCache::check(vertices, 4 + vertices.size() * sizeof(Vertex)))
        std::abort();
    return 0;
}
