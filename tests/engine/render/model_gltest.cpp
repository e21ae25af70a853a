/*
 * Exercises Model::load against a live GL context: OBJ and MTL parsing into a vertex buffer, the
 * rule that only the first material is read, the choice of shader, the material uniform buffer,
 * and the binary vertex cache under cache/models. ModelTest fills a TempDir with copies of the
 * model shaders and the hut files and moves into it, so every cache write and removal stays there.
 * parsed and cacheBytesOf rebuild the expected cache bytes with ObjReader, independently of Model.
 * The draw test renders through Render into a 16x16 FrameBuffer and reads pixels back.
 */
#include "engine/render/model.h"

#include "engine/math/camera.h"
#include "engine/render/framebuffer.h"
#include "engine/render/objreader.h"
#include "engine/render/render.h"
#include "engine/render/shadermanager.h"
#include "support/glfixture.h"
#include "support/logcapture.h"
#include "support/pngwriter.h"
#include "support/tempdir.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

using Engine::Render::FrameBuffer;
using Engine::Render::Material;
using Engine::Render::Model;
using Engine::Render::ObjReader;
using Engine::Render::Render;
using Engine::Render::ShaderManager;
using Engine::Render::Uniform;
using Engine::Render::Vertex;
using Lines = std::vector<std::string>;

namespace {

// Reads the whole file as bytes; a missing file gives an empty string, which the callers treat as
// a failure.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Exact whole-line match, in any position.
bool contains(const Lines& lines, const std::string& line)
{
    for (const std::string& l : lines)
        if (l == line)
            return true;
    return false;
}

// Each hut face is a triangle of three vertices, so vertex counts are checked against 3 * 14 = 42.
const int kHutFaces = 14;
const std::string kHutCache = "cache/models/hut.obj";

// Every test runs in a directory of its own holding the model shaders, the
// hut of tests/data/models and an empty cache directory, so that the cache
// files the models write stay there.
class ModelTest : public GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // The starting directory is saved so TearDown can return to it.
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        home = here;
        // Shaders are read relative to the starting directory, before the chdir; an empty read
        // fails the setup and names the file.
        for (const char* shader :
            { "default_model.glsl", "default_model_no-texture.glsl", "model_light.glsl", "uniforms.glsl" }) {
            const std::string text = readFile(std::string("shader/") + shader);
            ASSERT_FALSE(text.empty()) << shader;
            dir.write(std::string("shader/") + shader, text);
        }
        for (const char* file : { "hut.obj", "hut.mtl" }) {
            // The hut sources are read from tests/data/models, one level above the working
            // directory.
            const std::string text = readFile(std::string("../tests/data/models/") + file);
            ASSERT_FALSE(text.empty()) << file;
            dir.write(std::string("models/") + file, text);
        }
        // The wall texture is one opaque red pixel, which the draw test reads back as (255, 0, 0,
        // 255). Its file name contains a space, as the map_Kd lines write it.
        dir.write(
            "models/textures/hut wall.png", PngWriter::encode(1, 1, PngWriter::RGBA, { 255, 0, 0, 255 }));
        // The cache directory starts out empty; one test removes it on purpose.
        dir.mkdir("cache/models");
        // The chdir comes last, so relative paths such as models/hut.obj resolve inside the
        // temporary directory.
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }
    // Goes back to the saved directory so the next test starts from the same place.
    void TearDown() override { EXPECT_EQ(chdir(home.c_str()), 0); }

    // The vertices the reader makes of an OBJ file.
    static std::vector<Vertex> parsed(const std::string& path)
    {
        // ObjReader parses the file text, and makeVertices expands the result into the flat vertex
        // list.
        ObjReader reader;
        EXPECT_TRUE(reader.parse(readFile(path), path, false, nullptr));
        std::vector<Vertex> out;
        reader.makeVertices(out);
        return out;
    }

    // Expected cache layout: a 4-byte native-order vertex count followed by the raw Vertex array.
    // For the hut that is 4 + 42 * sizeof(Vertex) bytes.
    static std::string cacheBytesOf(const std::vector<Vertex>& vertices)
    {
        const uint32_t count = static_cast<uint32_t>(vertices.size());
        std::string bytes(reinterpret_cast<const char*>(&count), 4);
        bytes.append(reinterpret_cast<const char*>(vertices.data()), vertices.size() * sizeof(Vertex));
        return bytes;
    }

    std::string home;
    TempDir dir;
};

// Reads size bytes from the start of a uniform buffer, and leaves that buffer bound to
// GL_UNIFORM_BUFFER.
std::vector<char> bufferBytes(GLuint buffer, size_t size)
{
    std::vector<char> out(size);
    glBindBuffer(GL_UNIFORM_BUFFER, buffer);
    glGetBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(size), out.data());
    return out;
}

} // namespace

TEST_F(ModelTest, LoadsTheHutWithItsFirstMaterialAndCachesIt)
{
    LogCapture cap;
    Model model;
    ASSERT_TRUE(model.load("models/hut.obj"));

    // 42 vertices are uploaded under a real GL name, and nothing may still wait in getPending.
    EXPECT_EQ(model.getVertexBuffer().getCount(), 3u * kHutFaces);
    EXPECT_NE(model.getVertexBuffer().getId(), 0u);
    EXPECT_TRUE(model.getVertexBuffer().getPending().empty());

    // Only the walls' material: the roof's and the door's come after it.
    const Material& m = model.getMaterial();
    EXPECT_FLOAT_EQ(m.ambient[0], 0.2f);
    EXPECT_FLOAT_EQ(m.diffuse[1], 0.64f);
    EXPECT_FLOAT_EQ(m.specular[2], 0.5f);
    EXPECT_FLOAT_EQ(m.specularExponent, 96.078431f);
    EXPECT_FLOAT_EQ(m.transparency, 1.0f);
    ASSERT_TRUE(model.getDiffuseTexture());
    EXPECT_EQ(model.getDiffuseTexture()->getName(), "models/textures/hut wall.png");
    EXPECT_FALSE(model.getNormalTexture());

    // The default shader, with the wall texture as "u_texture".
    ASSERT_TRUE(model.getShader().shader);
    // find returns the manager's shader for the default name, so an equal pointer shows the model
    // uses that same shader.
    EXPECT_EQ(model.getShader().shader.get(), ShaderManager::getInstance().find(Model::DEFAULT_SHADER));
    const int location = model.getShader().shader->getUniformLocation("u_texture");
    ASSERT_GE(location, 0);
    ASSERT_EQ(model.getShader().uniforms.count(location), 1u);
    EXPECT_EQ(model.getShader().uniforms.at(location).type, Uniform::TEXTURE);
    // The uniform's first value is the diffuse texture's GL id.
    EXPECT_EQ(model.getShader().uniforms.at(location).value[0], model.getDiffuseTexture()->getId());

    // The material block, then zeros up to the zero light.
    ASSERT_NE(model.getMaterialBuffer(), 0u);
    // The read covers the material, the padding after it and one LIGHT_SIZE light at
    // getUnlitOffset; everything past Material::SIZE must be zero.
    ASSERT_GE(model.getUnlitOffset(), 64);
    const std::vector<char> bytes = bufferBytes(
        model.getMaterialBuffer(), static_cast<size_t>(model.getUnlitOffset()) + Model::LIGHT_SIZE);
    // The first Material::SIZE bytes of Material go into the buffer unchanged, so the struct's
    // layout must match the offsets checked below.
    EXPECT_EQ(std::memcmp(bytes.data(), &m, Material::SIZE), 0);
    for (size_t i = Material::SIZE; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], 0) << i;

    // The shader reads the block at the offsets the buffer has it.
    const GLuint program = model.getShader().shader->getProgram();
    const char* names[] = { "ambient", "diffuse", "specular", "specularExponent", "opacity" };
    GLuint indices[5];
    glGetUniformIndices(program, 5, names, indices);
    GLint offsets[5];
    glGetActiveUniformsiv(program, 5, indices, GL_UNIFORM_OFFSET, offsets);
    // ambient, diffuse and specular take 16-byte slots at 0, 16 and 32; specularExponent is at 48
    // and opacity right after it, at 52.
    const GLint expected[5] = { 0, 16, 32, 48, 52 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(offsets[i], expected[i]) << names[i];
    GLint blockSize = 0;
    glGetActiveUniformBlockiv(program, model.getShader().shader->getUniformBlockIndex("Material"),
        GL_UNIFORM_BLOCK_DATA_SIZE, &blockSize);
    // The block must end before the unlit light's offset, or the two would overlap.
    EXPECT_LE(blockSize, model.getUnlitOffset());

    const Lines messages = cap.messages();
    ASSERT_GE(messages.size(), 2u);
    // The vertex buffer's line with GL id 0 and size 0 comes first, before the load line.
    EXPECT_EQ(messages[0], "INFO: VertexBuffer.finalize: Czyszczenie bufora [GLid: 0][size: 0]");
    EXPECT_EQ(messages[1], "INFO: Model.load: Wczytywanie \"models/hut.obj\"");
    EXPECT_EQ(messages.back(), "OK: Model.load: Wczytano model \"models/hut.obj\"");
    EXPECT_TRUE(contains(messages, "DBG: Model.load: [verts 13][uvs 4][normals 8][faces 14]"));
    EXPECT_TRUE(contains(messages, "DBG: Model.loadModel: Wgrywanie trojkatow [faces 14]"));
    EXPECT_EQ(cap.problems(),
        (Lines { "WARN: Model.loadMtl: Znaleziono kolejny material \"newmtl dach\", przerywanie wczytywania",
            "WARN: Model.loadObj: Bledne lub niezdefiniowane wspolrzedne tekstury [\"models/hut.obj\":42]",
            "WARN: Model.loadObj: \"f 5//5 6//5 9//5\"",
            "WARN: Model.load: Nie zdefiniowano shadera, wczytywanie domyslnego" }));

    // The cache holds the vertices as they were made, and no temporary.
    EXPECT_EQ(readFile(kHutCache), cacheBytesOf(parsed("models/hut.obj")));
    // No .tmp file may remain beside the cache.
    EXPECT_FALSE(std::filesystem::exists(kHutCache + ".tmp"));
}

TEST_F(ModelTest, TheSecondLoadTakesTheVerticesFromTheCacheAndOnlyTheMaterialFromTheFiles)
{
    {
        // The first load, in a scope of its own, writes the cache.
        Model first;
        ASSERT_TRUE(first.load("models/hut.obj"));
    }
    const std::string cached = readFile(kHutCache);
    // Geometry that would fail a parse is skipped unchecked; the material
    // still comes from the files.
    dir.write("models/hut.obj", "v 1\nmtllib hut.mtl\nf 0 0 0\n");

    LogCapture cap;
    Model model;
    ASSERT_TRUE(model.load("models/hut.obj"));
    // The cache hit is logged, and the triangle-upload line of a parse is absent.
    EXPECT_TRUE(cap.has("OK: Model.load: Wczytano model z cache \"cache/models/hut.obj\""));
    EXPECT_FALSE(contains(cap.messages(), "DBG: Model.loadModel: Wgrywanie trojkatow [faces 14]"));
    EXPECT_EQ(model.getVertexBuffer().getCount(), 3u * kHutFaces);
    EXPECT_FLOAT_EQ(model.getMaterial().diffuse[0], 0.64f);
    EXPECT_TRUE(model.getDiffuseTexture());
    // A cache hit leaves the cache file unchanged.
    EXPECT_EQ(readFile(kHutCache), cached);

    // Without the OBJ file the material cannot be read.
    std::filesystem::remove("models/hut.obj");
    LogCapture missing;
    Model gone;
    // The cache holds the geometry, but the material is reached only through the OBJ file, so the
    // load fails with these two lines.
    EXPECT_FALSE(gone.load("models/hut.obj"));
    EXPECT_EQ(missing.problems(),
        (Lines { "ERR: Model.loadObj: Nie udalo sie wczytac \"models/hut.obj\"",
            "ERR: Model.load: Nie udalo sie wczytac materialu \"models/hut.obj\"" }));
}

TEST_F(ModelTest, ABrokenCacheFileIsIgnoredAndRebuilt)
{
    // The good cache bytes, from which each broken variant is made.
    const std::string good = cacheBytesOf(parsed("models/hut.obj"));
    std::string nan = good;
    const float notANumber = std::nanf("");
    // Byte 4 + 64 * 5 + 4 lies 4 bytes into the sixth vertex when a Vertex is 64 bytes; a NaN
    // there must make the whole cache rejected.
    std::memcpy(&nan[4 + 64 * 5 + 4], &notANumber, 4);
    std::string fewer = good;
    // On a little-endian machine byte 0 is the low byte of the count, so 42 becomes 3.
    fewer[0] = 3; // three vertices counted, 42 in the file
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        { "cut short", good.substr(0, good.size() - 10) },
        { "junk behind", good + "junk" },
        { "count too small", fewer },
        { "a NaN", nan },
        { "only a count", good.substr(0, 4) },
        { "empty", "" },
    };
    // Each broken cache must be refused without the cache-hit line, the model parsed again to 42
    // vertices, and the cache rewritten with the good bytes.
    for (const Case& c : cases) {
        dir.write(kHutCache, c.bytes);
        LogCapture cap;
        Model model;
        ASSERT_TRUE(model.load("models/hut.obj")) << c.what;
        EXPECT_FALSE(cap.has("OK: Model.load: Wczytano model z cache \"cache/models/hut.obj\"")) << c.what;
        EXPECT_EQ(model.getVertexBuffer().getCount(), 3u * kHutFaces) << c.what;
        EXPECT_EQ(readFile(kHutCache), good) << c.what;
    }
}

TEST_F(ModelTest, WithoutADiffuseTextureTheUntexturedShaderWins)
{
    dir.write("models/own.glsl",
        "#pragma dravnoke vertex\n#version 330 core\nuniform mat4 u_model;\n"
        "layout(location = 0) in vec3 a_position;\n"
        "void main() { gl_Position = u_model * vec4(a_position, 1.0); }\n"
        "#pragma dravnoke fragment\n#version 330 core\nuniform sampler2D u_texture;\nout vec4 o_color;\n"
        "void main() { o_color = texture(u_texture, vec2(0.5)); }\n");
    // The MTL names own.glsl but gives no map_Kd, so the untextured shader replaces it and no
    // uniform is set.
    dir.write("models/own.mtl", "newmtl a\nKd 0 1 0\nshader own.glsl\n");
    dir.write("models/own.obj", "mtllib own.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    {
        Model model;
        ASSERT_TRUE(model.load("models/own.obj"));
        EXPECT_EQ(
            model.getShader().shader.get(), ShaderManager::getInstance().find(Model::UNTEXTURED_SHADER));
        EXPECT_TRUE(model.getShader().uniforms.empty());
    }

    // With a texture the named shader stays and gets the texture.
    dir.write("models/own.mtl", "newmtl a\nshader own.glsl\nmap_Kd textures/hut wall.png\n");
    // The cache from the first load is removed so this load parses the OBJ again.
    std::filesystem::remove("cache/models/own.obj");
    Model model;
    ASSERT_TRUE(model.load("models/own.obj"));
    EXPECT_EQ(model.getShader().shader.get(), ShaderManager::getInstance().find("models/own.glsl"));
    // The one uniform is the texture for u_texture.
    EXPECT_EQ(model.getShader().uniforms.size(), 1u);
}

TEST_F(ModelTest, AMissingMaterialOrShaderFileOnlyWarns)
{
    // mtllib names a file that does not exist; load only logs an error and a warning, and still
    // succeeds.
    dir.write("models/bare.obj", "mtllib nothing.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    {
        LogCapture cap;
        Model model;
        ASSERT_TRUE(model.load("models/bare.obj"));
        const Lines lines = cap.problems();
        EXPECT_TRUE(contains(lines, "ERR: Model.loadMtl: Nie udalo sie wczytac \"models/nothing.mtl\""));
        EXPECT_TRUE(contains(
            lines, "WARN: Model.loadObj: Nie udalo sie wczytac materialu z pliku \"models/nothing.mtl\""));
        EXPECT_EQ(
            model.getShader().shader.get(), ShaderManager::getInstance().find(Model::UNTEXTURED_SHADER));
        // 14 floats from ambient onwards: ambient, diffuse and specular at four each, then
        // specularExponent and transparency, all zero when no material was read.
        const float* values = &model.getMaterial().ambient[0];
        for (int i = 0; i < 14; ++i)
            EXPECT_EQ(values[i], 0.0f);
    }

    // Neither model shader: the default one is asked for next, then the
    // load fails.
    std::filesystem::remove("shader/default_model_no-texture.glsl");
    std::filesystem::remove("shader/default_model.glsl");
    std::filesystem::remove("cache/models/bare.obj");
    LogCapture none;
    Model unshaded;
    EXPECT_FALSE(unshaded.load("models/bare.obj"));
    const Lines failed = none.problems();
    EXPECT_TRUE(contains(failed, "WARN: Model.load: Nie zdefiniowano shadera, wczytywanie domyslnego"));
    // The shader failure is the last problem line.
    EXPECT_EQ(failed.back(), "ERR: Model.load: Nie udalo sie wczytac shadera modelu");
}

TEST_F(ModelTest, AFailedParseFailsTheLoadAndWritesNoCache)
{
    struct Case {
        const char* obj;
        std::string lastError;
    } cases[] = {
        { "v 0 0 0\nv 1 0\n", "ERR: Model.load: Nie udalo sie wczytac modelu \"models/bad.obj\"" },
        { "v 0 0 0\nf 1 1 2\n", "ERR: Model.load: Nie udalo sie wczytac modelu \"models/bad.obj\"" },
        { "v 0 0 nan\n", "ERR: Model.load: Nie udalo sie wczytac modelu \"models/bad.obj\"" },
        // Nothing to draw: the cache refuses it, the upload too.
        { "v 0 0 0\n", "ERR: VertexBuffer.finalize: Nie wgrano wierzcholkow" },
    };
    for (const Case& c : cases) {
        dir.write("models/bad.obj", c.obj);
        LogCapture cap;
        Model model;
        // Each bad file fails the load, ends the problem list with its own line, and leaves
        // neither a cache file nor a .tmp behind.
        EXPECT_FALSE(model.load("models/bad.obj")) << c.obj;
        EXPECT_EQ(cap.problems().back(), c.lastError) << c.obj;
        EXPECT_FALSE(std::filesystem::exists("cache/models/bad.obj")) << c.obj;
        EXPECT_FALSE(std::filesystem::exists("cache/models/bad.obj.tmp")) << c.obj;
    }

    LogCapture cap;
    Model model;
    // A missing OBJ gives the read error first, then the model error.
    EXPECT_FALSE(model.load("models/none.obj"));
    EXPECT_EQ(cap.problems(),
        (Lines { "ERR: Model.loadObj: Nie udalo sie wczytac \"models/none.obj\"",
            "ERR: Model.load: Nie udalo sie wczytac modelu \"models/none.obj\"" }));
}

TEST_F(ModelTest, WithoutACacheDirectoryTheModelStillLoads)
{
    // With cache/ gone the load only warns, and it must not create the directory.
    std::filesystem::remove_all("cache");
    LogCapture cap;
    Model model;
    ASSERT_TRUE(model.load("models/hut.obj"));
    EXPECT_TRUE(cap.has("WARN: Model.load: Nie udalo sie dodac modelu do cache \"cache/models/hut.obj\""));
    EXPECT_FALSE(std::filesystem::exists("cache"));

    // A path that climbs out of the working directory is never cached.
    LogCapture climb;
    Model other;
    // The path with .. reaches the same file and loads, but it is not cached, and the directory is
    // still not created.
    ASSERT_TRUE(other.load("models/../models/hut.obj"));
    EXPECT_TRUE(climb.has("WARN: Model.load: Sciezka \"models/../models/hut.obj\" wychodzi poza katalog "
                          "cache, cache nie bedzie uzyty"));
    EXPECT_FALSE(std::filesystem::exists("cache"));
}

TEST_F(ModelTest, ClearingKeepsTheMaterialAndItsBuffer)
{
    Model model;
    ASSERT_TRUE(model.load("models/hut.obj"));
    const GLuint materialBuffer = model.getMaterialBuffer();
    // clear drops the vertex buffer, the shader and the texture, but keeps the material values and
    // the uniform buffer's name.
    model.clear();
    EXPECT_EQ(model.getVertexBuffer().getId(), 0u);
    EXPECT_EQ(model.getVertexBuffer().getCount(), 0u);
    EXPECT_FALSE(model.getShader().shader);
    EXPECT_FALSE(model.getDiffuseTexture());
    EXPECT_EQ(model.getMaterialBuffer(), materialBuffer);
    EXPECT_FLOAT_EQ(model.getMaterial().diffuse[0], 0.64f);

    // Loading again reuses the buffer instead of making another.
    ASSERT_TRUE(model.load("models/hut.obj"));
    EXPECT_EQ(model.getMaterialBuffer(), materialBuffer);

    // A model without triangles fails to load, also after one with them.
    dir.write("models/empty.obj", "v 0 0 0\n");
    // The vertices of the earlier successful load do not survive the failed one: the count drops
    // to 0.
    EXPECT_FALSE(model.load("models/empty.obj"));
    EXPECT_EQ(model.getVertexBuffer().getCount(), 0u);
}

TEST_F(ModelTest, DrawsThroughTheRendererWithItsMaterialAndTexture)
{
    // A square of two triangles covering the middle of clip space.
    const std::string square = "v -0.5 -0.5 0\nv 0.5 -0.5 0\nv 0.5 0.5 0\nv -0.5 0.5 0\nvn 0 0 1\n"
                               "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                               "f 1/1/1 2/2/1 3/3/1\nf 1/1/1 3/3/1 4/4/1\n";
    // Kd 0 1 0 at opacity 1 draws pure green; in tex.mtl a white diffuse times the red texture
    // draws red.
    dir.write("models/green.mtl", "newmtl g\nKd 0 1 0\nd 1\n");
    dir.write("models/green.obj", "mtllib green.mtl\n" + square);
    dir.write("models/tex.mtl", "newmtl t\nKd 1 1 1\nmap_Kd textures/hut wall.png\n");
    dir.write("models/tex.obj", "mtllib tex.mtl\n" + square);
    Model green;
    Model textured;
    ASSERT_TRUE(green.load("models/green.obj"));
    ASSERT_TRUE(textured.load("models/tex.obj"));

    struct Case {
        Model* model;
        Vec4 tint;
        // Halving the red tint on the red texture gives 255 * 0.5 = 127.5, checked as 128 within
        // 1.
        unsigned char expected[4];
    } cases[] = {
        { &green, Vec4(1, 1, 1, 1), { 0, 255, 0, 255 } },
        { &textured, Vec4(1, 1, 1, 1), { 255, 0, 0, 255 } },
        { &textured, Vec4(0.5f, 1, 1, 1), { 128, 0, 0, 255 } },
    };
    Render* render = Render::getInstance();
    FrameBuffer target;
    ASSERT_TRUE(target.init(16, 16, FrameBuffer::COLOR | FrameBuffer::DEPTH));
    Camera camera;
    // The identity camera and an orientation with unit axes and no offset keep the square at ±0.5
    // in clip space. Pixel (8,8) of the 16x16 target falls inside it and pixel (0,0) outside.
    camera.setIdentity();
    const Engine::Math::Orientation at(Vec4(0, 0, 0), Vec4(1, 0, 0), Vec4(0, 1, 0), Vec4(1, 1, 1));
    for (const Case& c : cases) {
        // pushState and popState bracket each case, so the target and colour set for one draw do
        // not carry over to the next.
        render->pushState();
        render->setTarget(&target, false);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        render->applyCamera(camera);
        render->setColor(c.tint);
        render->drawModel(at, *c.model);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        unsigned char middle[4] = {};
        // corner starts non-zero, so a read that writes nothing fails the zero check.
        unsigned char corner[4] = { 1, 1, 1, 1 };
        // The pixels are read from the target's fbo before popState restores the earlier state.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
        glReadPixels(8, 8, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, middle);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
        render->popState();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(middle[i], c.expected[i], 1) << i;
            EXPECT_EQ(corner[i], 0) << i;
        }
    }
    // Releases the target's GL names.
    target.clear();
}
