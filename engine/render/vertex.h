// Vertex: the engine's one vertex layout, 64 bytes.
//
// Four groups of four 32-bit floats: position (x, y, z, 0), texture
// coordinates (u, v, 0, 0; (0, 0) is the top left of the image, its first
// row), normal (x, y, z, 0) and tangent (x, y, z, 0). Vertex attributes 0 to
// 3 read the groups at offsets 0, 16, 32 and 48; the vertex cache file stores
// the records byte for byte. Plain value.
#pragma once

#include "engine/math/vec4.h"

#include <cstddef>

namespace Engine::Render {

struct Vertex {
    Vec4 position;
    Vec4 uv;
    Vec4 normal;
    Vec4 tangent;

    static constexpr int STRIDE = 64;
};

static_assert(sizeof(Vertex) == Vertex::STRIDE, "a vertex is four groups of four floats");
static_assert(offsetof(Vertex, uv) == 16 && offsetof(Vertex, normal) == 32 && offsetof(Vertex, tangent) == 48,
    "the attribute offsets are fixed");

} // namespace Engine::Render
