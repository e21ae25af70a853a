// VertexBuffer: vertices collected on the CPU side and uploaded into one GL
// array buffer.
//
// Vertices (engine/render/vertex.h) are appended to `pending` one by one or
// as quads of a texture rectangle placed by an orientation, and finalize()
// uploads them, replacing whatever the GL buffer held. A buffer can also be
// written to and read from a vertex cache file: a little-endian 32-bit count
// n followed by n 64-byte vertex records, 4 + 64 n bytes, no header; a reader
// refuses more than MAX_CACHED vertices. A plain value owned by its holder
// (a sprite, a model). Needs a current GL context for everything but adding,
// counting and the cache file.
#pragma once

#include "engine/graphics/image.h"
#include "engine/math/orientation.h"
#include "engine/render/texture.h"
#include "engine/render/vertex.h"

#include <GL/glew.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Graphics {
class SpriteInstance;
}

namespace Engine::Render {

class VertexBuffer {
public:
    static constexpr uint32_t MAX_CACHED = 100000;

    bool addVertex(const Vertex& vertex);
    // The quad of the texture rectangle (x, y, w, h), in pixels from the
    // texture's top left corner: four vertices from the orientation's
    // position along its direction and against its up (scale unused).
    bool addImage(
        const Engine::Math::Orientation& at, const TexturePtr& texture, float x, float y, float w, float h);
    // The same with the image's texture and rectangle.
    bool addImage(const Engine::Math::Orientation& at, const Engine::Graphics::ImagePtr& image);
    // The whole texture at its pixel size.
    bool addTexture(const Engine::Math::Orientation& at, const TexturePtr& texture);
    // The image of the instance's current frame; false when it has none.
    bool addSprite(const Engine::Math::Orientation& at, const Engine::Graphics::SpriteInstance& sprite);

    // Uploads the pending vertices and empties the list; true at once when
    // nothing is pending and something was uploaded before.
    bool finalize();
    // Uploads an array directly, leaving `pending` alone.
    bool init(const Vertex* vertices, unsigned count);
    // Deletes the GL buffer and empties `pending`; the uploaded count stays.
    void clear();
    void resetCount() { uploadedCount = 0; }
    // The pending count when vertices are pending, else the uploaded count.
    unsigned getCount() const;

    // Attributes 0..3 for the buffer bound to GL_ARRAY_BUFFER.
    static void enableAttributes();
    static void disableAttributes();

    // The vertex cache file: only pending vertices are written.
    bool save(const std::string& path) const;
    bool load(const std::string& path);

    GLuint getId() const { return vbo; }
    const std::vector<Vertex>& getPending() const { return pending; }

private:
    bool upload(const char* name, const Vertex* vertices, unsigned count);

    GLuint vbo = 0;
    uint32_t uploadedCount = 0;
    std::vector<Vertex> pending;
};

} // namespace Engine::Render
