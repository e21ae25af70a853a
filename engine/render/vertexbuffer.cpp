/*
 * Collects vertices on the CPU and moves them into one GL array buffer. Callers append vertices or
 * textured quads to pending, and finalize() passes them to upload(), which creates the buffer on
 * first use and replaces its contents; init() uploads a caller's array directly. save() and load()
 * copy pending to and from a count-prefixed binary file, and load() starts with clear().
 */
#include "engine/render/vertexbuffer.h"

#include "engine/debug/log.h"
#include "engine/graphics/spriteinstance.h"
#include "engine/render/opengl.h"

#include <cstdio>
#include <memory>

namespace Engine::Render {

namespace {

// Lets File close its handle with fclose on every early return; save() releases the handle and
// closes it itself so it can check the result.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

} // namespace

bool VertexBuffer::addVertex(const Vertex& vertex)
{
    pending.push_back(vertex);
    return true;
}

bool VertexBuffer::addImage(
    const Engine::Math::Orientation& at, const TexturePtr& texture, float x, float y, float w, float h)
{
    if (!texture)
        return false;
    // A texture size of zero or less is taken as 1 so the UV divisions never divide by zero; the
    // UVs are then raw pixel values.
    const float width = texture->getWidth() > 0 ? static_cast<float>(texture->getWidth()) : 1.0f;
    const float height = texture->getHeight() > 0 ? static_cast<float>(texture->getHeight()) : 1.0f;
    const Vec4 p(at.position.x, at.position.y, at.position.z, 0.0f);
    const Vec4 d(at.direction.x, at.direction.y, at.direction.z, 0.0f);
    const Vec4 u(at.up.x, at.up.y, at.up.z, 0.0f);
    // Corner 0 sits at the position, 1 is w along the direction, 2 is also h against up, and 3 is
    // only h against up; UVs are the pixel rectangle divided by the texture size. For a 256x128
    // texture and rectangle (64, 32, 64, 32), corner 0 gets UV (0.25, 0.25) and corner 2 gets
    // (0.5, 0.5).
    Vertex quad[4] = {};
    quad[0].position = p;
    quad[0].uv = Vec4(x / width, y / height, 0.0f, 0.0f);
    quad[1].position = p + d * w;
    quad[1].uv = Vec4((x + w) / width, y / height, 0.0f, 0.0f);
    quad[2].position = p + d * w - u * h;
    quad[2].uv = Vec4((x + w) / width, (y + h) / height, 0.0f, 0.0f);
    quad[3].position = p - u * h;
    quad[3].uv = Vec4(x / width, (y + h) / height, 0.0f, 0.0f);
    pending.insert(pending.end(), quad, quad + 4);
    return true;
}

bool VertexBuffer::addImage(const Engine::Math::Orientation& at, const Engine::Graphics::ImagePtr& image)
{
    if (!image)
        return false;
    return addImage(at, image->getTexture(), static_cast<float>(image->getX()),
        static_cast<float>(image->getY()), static_cast<float>(image->getWidth()),
        static_cast<float>(image->getHeight()));
}

bool VertexBuffer::addTexture(const Engine::Math::Orientation& at, const TexturePtr& texture)
{
    if (!texture)
        return false;
    // The rectangle covers the whole texture, so for a non-empty texture the UVs run from 0 to 1.
    return addImage(at, texture, 0.0f, 0.0f, static_cast<float>(texture->getWidth()),
        static_cast<float>(texture->getHeight()));
}

bool VertexBuffer::addSprite(
    const Engine::Math::Orientation& at, const Engine::Graphics::SpriteInstance& sprite)
{
    if (sprite.frame == nullptr)
        return false;
    return addImage(at, sprite.frame->image);
}

bool VertexBuffer::upload(const char* name, const Vertex* vertices, unsigned count)
{
    // The GL buffer is made lazily on the first upload and reused afterwards; clear() sets vbo
    // back to 0 so the next upload makes a new one.
    if (vbo == 0) {
        Log::debug(LOG_HERE, "VertexBuffer.%s: Tworzenie VBO", name);
        glGenBuffers(1, &vbo);
        GLenum error = glGetError();
        if (error != GL_NO_ERROR || vbo == 0) {
            Log::error(LOG_HERE, "VertexBuffer.%s: Nie udalo sie utworzyc VBO", name);
            Log::error(LOG_HERE, "VertexBuffer.%s: %s", name, OpenGL::errorText(error));
            return false;
        }
        Log::ok(LOG_HERE, "VertexBuffer.%s: Utworzono VertexBuffer [GLid: %u]", name, vbo);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    Log::debug(LOG_HERE, "VertexBuffer.%s: Wgrywanie danych do VBO [GLid: %u]", name, vbo);
    // glBufferData replaces the whole store with sizeof(Vertex) * count bytes; uploadedCount is
    // set before that call, so it holds count whatever the error check below finds.
    uploadedCount = count;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(Vertex)) * count, vertices, GL_STATIC_DRAW);
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        Log::error(LOG_HERE, "VertexBuffer.%s: Nie udalo sie wgrac danych do VBO [GLid: %u]", name, vbo);
        Log::error(LOG_HERE, "VertexBuffer.%s: %s", name, OpenGL::errorText(error));
        return false;
    }
    Log::ok(LOG_HERE, "VertexBuffer.%s: Wgranych wierzcholkow: %u [GLid: %u]", name, count, vbo);
    return true;
}

bool VertexBuffer::finalize()
{
    // Nothing pending but an earlier upload counts as done, so a second finalize() returns true
    // without touching GL; nothing pending and nothing uploaded is an error.
    if (pending.empty() && uploadedCount != 0)
        return true;
    if (pending.empty()) {
        Log::error(LOG_HERE, "VertexBuffer.finalize: Nie wgrano wierzcholkow");
        return false;
    }
    OpenGL::dropErrors();
    const unsigned count = static_cast<unsigned>(pending.size());
    Log::info(LOG_HERE, "VertexBuffer.finalize: Finalizowanie bufora, %u wierzcholkow", count);
    if (!upload("finalize", pending.data(), count))
        return false;
    // pending is emptied only after a successful upload, so a failed one keeps the vertices for
    // another try.
    pending.clear();
    return true;
}

bool VertexBuffer::init(const Vertex* vertices, unsigned count)
{
    OpenGL::dropErrors();
    Log::info(LOG_HERE, "VertexBuffer.init: Inicjalizacja bufora, %u wierzcholkow", count);
    // pending is left as it is; while it holds vertices, getCount() reports them instead of count.
    return upload("init", vertices, count);
}

void VertexBuffer::clear()
{
    Log::info(LOG_HERE, "VertexBuffer.finalize: Czyszczenie bufora [GLid: %u][size: %u]", vbo,
        static_cast<unsigned>(pending.size()));
    // uploadedCount is kept, so getCount() still returns the last uploaded count until
    // resetCount().
    if (vbo != 0)
        glDeleteBuffers(1, &vbo);
    vbo = 0;
    pending.clear();
}

unsigned VertexBuffer::getCount() const
{
    // After 6 vertices were finalized and 4 more added this returns 4 from pending; once those are
    // finalized it returns 4 from uploadedCount.
    return pending.empty() ? uploadedCount : static_cast<unsigned>(pending.size());
}

void VertexBuffer::enableAttributes()
{
    for (GLuint attribute = 0; attribute < 4; ++attribute)
        glEnableVertexAttribArray(attribute);
    // Offsets are byte positions in the vertex: 3 floats at 0, 2 at 16, 3 at 32 and 3 at 48, so
    // each attribute reads the leading components of one 16-byte field of the buffer bound to
    // GL_ARRAY_BUFFER.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, Vertex::STRIDE, reinterpret_cast<const void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, Vertex::STRIDE, reinterpret_cast<const void*>(16));
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, Vertex::STRIDE, reinterpret_cast<const void*>(32));
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, Vertex::STRIDE, reinterpret_cast<const void*>(48));
}

void VertexBuffer::disableAttributes()
{
    for (GLuint attribute = 0; attribute < 4; ++attribute)
        glDisableVertexAttribArray(attribute);
}

bool VertexBuffer::save(const std::string& path) const
{
    // Only pending vertices are written, so a buffer already finalized has nothing to save and
    // returns false.
    if (pending.empty()) {
        Log::warning(LOG_HERE, "VertexBuffer.save: Bufor jest pusty lub zamkniety");
        return false;
    }
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        Log::error(LOG_HERE, "VertexBuffer.save: Nie udalo sie otworzyc pliku \"%s\"", path.c_str());
        return false;
    }
    const uint32_t count = static_cast<uint32_t>(pending.size());
    // The count goes out as a raw uint32_t in the machine's byte order, then the vertex records
    // byte for byte.
    bool written = std::fwrite(&count, sizeof count, 1, file.get()) == 1
        && std::fwrite(pending.data(), sizeof(Vertex), count, file.get()) == count;
    // Closing flushes: a full disk shows up here.
    written = (std::fclose(file.release()) == 0) && written;
    if (!written) {
        Log::error(
            LOG_HERE, "VertexBuffer.save: Wystapil problem przy zapisie do pliku \"%s\"", path.c_str());
        return false;
    }
    return true;
}

bool VertexBuffer::load(const std::string& path)
{
    clear();
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        Log::error(LOG_HERE, "VertexBuffer.load: Nie udalo sie otworzyc pliku \"%s\"", path.c_str());
        return false;
    }
    uint32_t count = 0;
    if (std::fread(&count, sizeof count, 1, file.get()) != 1) {
        Log::error(LOG_HERE, "VertexBuffer.load: Wystapil problem przy odczytywaniu z pliku \"%s\" (size)",
            path.c_str());
        return false;
    }
    Log::info(LOG_HERE, "VertexBuffer.load: Plik \"%s\" zawiera %u wierzcholkow", path.c_str(), count);
    // Checking the count before allocating caps the allocation at MAX_CACHED vertices, whatever
    // count the file claims.
    if (count > MAX_CACHED) {
        Log::error(LOG_HERE,
            "VertexBuffer.load: Ponad 100'000 wierzcholkow wydaje sie malo prawdopodobne - przerywanie");
        return false;
    }
    pending.assign(count, Vertex());
    // A short read returns false with pending already sized to count and only partly filled;
    // VertexCache::load clears the buffer in that case.
    if (std::fread(pending.data(), sizeof(Vertex), count, file.get()) != count) {
        Log::error(
            LOG_HERE, "VertexBuffer.load: Wystapil problem przy odczytywaniu z pliku \"%s\"", path.c_str());
        return false;
    }
    return true;
}

} // namespace Engine::Render
