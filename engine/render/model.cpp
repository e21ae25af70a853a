/*
 * Loads one Model. After clear(), it takes either the cached vertices plus a material-only pass
 * over the OBJ file, or a full parse whose faces become vertices and are then saved to the cache.
 * While the OBJ is parsed, the loadMtl callback fills the material, textures and shader, and
 * geometry lives only that long. Then the vertex buffer is finalized, the shader is settled, the
 * material buffer is filled and the texture uniforms are set, in that order, because those
 * uniforms need the final shader.
 */
#include "engine/render/model.h"

#include "engine/debug/log.h"
#include "engine/io/resource.h"
#include "engine/render/mtlreader.h"
#include "engine/render/objreader.h"
#include "engine/render/opengl.h"
#include "engine/render/shadermanager.h"
#include "engine/render/texturemanager.h"
#include "engine/render/vertexcache.h"

#include <cstring>
#include <vector>

namespace Engine::Render {

namespace {

// Stores the texture's GL name under the uniform's location in the binding. It does nothing for a
// missing texture, a binding without a shader, or a uniform the shader does not report (location
// below 0).
void setTexture(ShaderBinding& binding, const char* uniform, const TexturePtr& texture)
{
    if (!texture || !binding.shader)
        return;
    const int location = binding.shader->getUniformLocation(uniform);
    if (location < 0)
        return;
    binding.uniforms[location] = Uniform::texture(texture->getId());
}

} // namespace

Model::Model() = default;

Model::~Model()
{
    clear();
    // clear() keeps the material buffer, so only the destructor deletes it.
    if (materialBuffer != 0)
        glDeleteBuffers(1, &materialBuffer);
}

void Model::clear()
{
    vertexBuffer.clear();
    // Without this a buffer emptied here would count as uploaded still, and
    // a later load that makes no vertices would pass the upload.
    vertexBuffer.resetCount();
    shader = ShaderBinding();
    diffuseTexture.reset();
    normalTexture.reset();
}

bool Model::load(const std::string& path)
{
    clear();
    Log::info(LOG_HERE, "Model.load: Wczytywanie \"%s\"", path.c_str());
    geometry = std::make_unique<ObjReader>();

    // An empty cache name turns the cache off for this load: nothing is read from it or saved to
    // it.
    const std::string cacheName = VertexCache::nameFor(path);
    if (cacheName.empty())
        Log::warning(LOG_HERE,
            "Model.load: Sciezka \"%s\" wychodzi poza katalog cache, cache nie bedzie uzyty", path.c_str());
    // If any of the three checks fails, the full parse runs instead. On a hit the OBJ is read
    // again only for its material, and that pass fails only when the OBJ file cannot be read.
    if (!cacheName.empty() && Resource::exists(cacheName) && VertexCache::load(vertexBuffer, cacheName)) {
        Log::ok(LOG_HERE, "Model.load: Wczytano model z cache \"%s\"", cacheName.c_str());
        if (!loadObj(path, true)) {
            Log::error(LOG_HERE, "Model.load: Nie udalo sie wczytac materialu \"%s\"", path.c_str());
            geometry.reset();
            return false;
        }
    } else {
        // Nothing of a refused cache file may end up among the vertices.
        vertexBuffer.clear();
        if (!loadObj(path, false)) {
            Log::error(LOG_HERE, "Model.load: Nie udalo sie wczytac modelu \"%s\"", path.c_str());
            geometry.reset();
            return false;
        }
        const unsigned faces = static_cast<unsigned>(geometry->getFaces().size());
        Log::debug(LOG_HERE, "Model.load: [verts %u][uvs %u][normals %u][faces %u]",
            static_cast<unsigned>(geometry->getPositions().size()),
            static_cast<unsigned>(geometry->getUvs().size()),
            static_cast<unsigned>(geometry->getNormals().size()), faces);
        Log::debug(LOG_HERE, "Model.loadModel: Wgrywanie trojkatow [faces %u]", faces);
        loadModel();
        // A failed save only gives a warning; the model still loads from the freshly made
        // vertices.
        if (!cacheName.empty() && !VertexCache::save(vertexBuffer, cacheName))
            Log::warning(
                LOG_HERE, "Model.load: Nie udalo sie dodac modelu do cache \"%s\"", cacheName.c_str());
    }
    geometry.reset();

    if (!vertexBuffer.finalize())
        return false;

    // Without a diffuse texture, the untextured shader replaces any shader the MTL file named.
    if (!diffuseTexture)
        shader = ShaderManager::getInstance().get(UNTEXTURED_SHADER);
    // Reached when the MTL named no shader or a manager returned none, including for the
    // untextured shader; the default is the last resort.
    if (!shader.shader) {
        Log::warning(LOG_HERE, "Model.load: Nie zdefiniowano shadera, wczytywanie domyslnego");
        shader = ShaderManager::getInstance().get(DEFAULT_SHADER);
        if (!shader.shader) {
            Log::error(LOG_HERE, "Model.load: Nie udalo sie wczytac shadera modelu");
            return false;
        }
    }

    Log::info(LOG_HERE, "Model.load: Inicjalizacja bufora materialu...");
    // A model loaded again keeps its buffer instead of leaking it.
    if (materialBuffer == 0)
        glGenBuffers(1, &materialBuffer);
    if (materialBuffer == 0) {
        Log::error(LOG_HERE, "Model.load: Nie udalo sie zainicjowac UBO [GLid: %u]", 0u);
        Log::error(LOG_HERE, "Model.load: Blad: %s", OpenGL::errorText(glGetError()));
        return false;
    }
    // The material, zeros up to the next offset a uniform block may be
    // bound at (at least 64: a block's size may be rounded up to whole
    // vec4), then the zero light.
    GLint alignment = 0;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    GLintptr step = alignment > 0 ? alignment : 256;
    // Rounds 64 up to a multiple of the alignment: 256 gives (64 + 255) / 256 * 256 = 256, and 16
    // gives 64. A missing or non-positive value counts as 256.
    unlitOffset = (64 + step - 1) / step * step;
    // With an offset of 256 the buffer is 288 bytes: the 56 material bytes, zeros up to 256, then
    // 32 zero bytes of light.
    std::vector<char> bytes(static_cast<size_t>(unlitOffset) + LIGHT_SIZE, 0);
    std::memcpy(bytes.data(), &material, Material::SIZE);
    glBindBuffer(GL_UNIFORM_BUFFER, materialBuffer);
    // glBufferData replaces the whole store, so a model loaded again gets its new material in the
    // buffer it kept.
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_DYNAMIC_DRAW);

    setTexture(shader, "u_texture", diffuseTexture);
    setTexture(shader, "u_normal", normalTexture);

    Log::ok(LOG_HERE, "Model.load: Wczytano model \"%s\"", path.c_str());
    return true;
}

bool Model::loadObj(const std::string& path, bool materialsOnly)
{
    Log::info(LOG_HERE, "Model.loadObj: Wczytywanie modelu \"%s\"", path.c_str());
    std::string text;
    if (!Resource::readAll(path, text)) {
        Log::error(LOG_HERE, "Model.loadObj: Nie udalo sie wczytac \"%s\"", path.c_str());
        return false;
    }
    if (!geometry)
        geometry = std::make_unique<ObjReader>();
    // Each mtllib statement calls back into loadMtl, which writes this model's material, textures
    // and shader. On a geometry error the reader writes its own messages and returns false.
    if (!geometry->parse(text, path, materialsOnly, [this](const std::string& mtl) { return loadMtl(mtl); }))
        return false;
    Log::debug(LOG_HERE, "Model.loadObj: Zwalnianie pamieci");
    return true;
}

bool Model::loadMtl(const std::string& path)
{
    Log::info(LOG_HERE, "Model.loadMtl: Wczytywanie materialow \"%s\"", path.c_str());
    std::string text;
    if (!Resource::readAll(path, text)) {
        Log::error(LOG_HERE, "Model.loadMtl: Nie udalo sie wczytac \"%s\"", path.c_str());
        Log::warning(LOG_HERE, "Model.loadObj: Nie udalo sie wczytac materialu z pliku \"%s\"", path.c_str());
        return false;
    }
    MtlReader reader;
    // Only the statements present overwrite the material. A texture or shader field is replaced
    // only when the file names one, so an MTL without map_Kd leaves diffuseTexture as clear() left
    // it.
    reader.parse(text, path, material);
    if (!reader.diffuseMap.empty())
        diffuseTexture = TextureManager::getInstance().get(reader.diffuseMap);
    if (!reader.normalMap.empty())
        normalTexture = TextureManager::getInstance().get(reader.normalMap);
    if (!reader.shader.empty())
        shader = ShaderManager::getInstance().get(reader.shader);
    return true;
}

void Model::loadModel()
{
    if (!geometry)
        return;
    std::vector<Vertex> vertices;
    geometry->makeVertices(vertices);
    for (const Vertex& vertex : vertices)
        vertexBuffer.addVertex(vertex);
}

} // namespace Engine::Render
