#include "engine/render/shader.h"

#include "engine/render/render.h"
#include "engine/render/shaderbinding.h"
#include "engine/render/shadermanager.h"
#include "support/glfixture.h"
#include "support/logcapture.h"
#include "support/tempdir.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using Engine::Render::Render;
using Engine::Render::Shader;
using Engine::Render::ShaderBinding;
using Engine::Render::ShaderManager;
using Engine::Render::Uniform;

namespace {

// The fragment stage reads `view[0][0]`, so the `Uniforms` block stays active after linking and
// can have a valid index. A block or uniform the code never reads may be dropped by the linker.
const char* const PLAIN = "#pragma dravnoke vertex\n"
                          "#version 330 core\n"
                          "layout(location = 0) in vec3 a_position;\n"
                          "uniform vec4 u_shift;\n"
                          "void main() { gl_Position = vec4(a_position, 1.0) + u_shift; }\n"
                          "#pragma dravnoke fragment\n"
                          "#version 330 core\n"
                          "layout(std140) uniform Uniforms { mat4 view; mat4 projection; };\n"
                          "uniform vec4 u_color;\n"
                          "out vec4 o_color;\n"
                          "void main() { o_color = u_color * view[0][0]; }\n";

// Uniforms of every kind at fixed locations; samplers at 3 and 7.
const char* const UNIFORMS = "#version 430 core\n"
                             "void main() { gl_Position = vec4(0.0); }\n"
                             "#pragma dravnoke fragment\n"
                             "#version 430 core\n"
                             "layout(location = 1) uniform int u_int;\n"
                             "layout(location = 2) uniform float u_float;\n"
                             "layout(location = 3) uniform sampler2D u_first;\n"
                             "layout(location = 4) uniform vec4 u_vector;\n"
                             "layout(location = 7) uniform sampler2D u_second;\n"
                             "layout(location = 8) uniform mat4 u_matrix;\n"
                             "layout(location = 12) uniform vec4 u_colour;\n"
                             "out vec4 o;\n"
                             "void main() {\n"
                             "  o = texture(u_first, vec2(0.0)) + texture(u_second, vec2(0.0)) + u_vector\n"
                             "      + u_colour + u_matrix[1] + vec4(float(u_int) * u_float);\n"
                             "}\n";

// Fixture giving each test a GL context through GLTest, a scratch directory for sources and
// helpers to inspect GL objects and captured log lines.
class ShaderTest : public GLTest {
protected:
    // `write` stores a source and returns its path, while `file` only forms a path without writing
    // it, which the missing-source test relies on.
    TempDir dir;

    // Every GL shader object and every program with a name below that of a
    // fresh object, except the programs the manager holds: what a failed load
    // could have left behind.
    std::vector<std::string> strays()
    {
        // The probe's name is the upper bound of the scan. It is deleted at once so the probe
        // itself is never reported.
        const GLuint probe = glCreateShader(GL_VERTEX_SHADER);
        glDeleteShader(probe);
        std::vector<std::string> found;
        // Shaders and programs share one GL name space, so each name is tested as both kinds.
        for (GLuint name = 1; name < probe; ++name) {
            if (glIsShader(name))
                found.push_back("shader " + std::to_string(name));
            if (!glIsProgram(name))
                continue;
            bool held = false;
            // A program whose name matches `getProgram` of any shader the manager still lists is
            // held by a live load, not a leftover.
            for (const Shader* shader : ShaderManager::getInstance().getAll())
                held = held || shader->getProgram() == name;
            if (!held)
                found.push_back("program " + std::to_string(name));
        }
        return found;
    }

    // Gives the binding values of every type out of the order of their
    // locations, has `apply` upload them and checks what the program holds.
    static void expectApplied(ShaderBinding& binding, const std::function<void()>& apply);

    // Keeps only lines with the "ERR: " prefix (`rfind` at position 0 is a prefix test), so info
    // lines such as the load message never change counts or order.
    static std::vector<std::string> errors(const LogCapture& cap)
    {
        std::vector<std::string> out;
        for (const std::string& line : cap.messages())
            if (line.rfind("ERR: ", 0) == 0)
                out.push_back(line);
        return out;
    }
};

} // namespace

// The reference count follows the bindings: `first` makes it 1, `second` 2 and the copy `third` 3.
// When the scope closes, all three release it, which must delete the program and remove the path
// from the manager.
TEST_F(ShaderTest, BindingsShareTheShaderAndTheLastOneDeletesTheProgram)
{
    const std::string path = dir.write("plain.glsl", PLAIN);
    GLuint program = 0;
    {
        ShaderBinding first(path);
        ASSERT_TRUE(first.shader);
        program = first.shader->getProgram();
        EXPECT_TRUE(glIsProgram(program));

        // Capture starts only after the first load, so an empty log proves the second `get` reused
        // the shader instead of reading the file.
        LogCapture cap(15);
        ShaderBinding second = ShaderManager::getInstance().get(path);
        EXPECT_EQ(first.shader, second.shader);
        EXPECT_EQ(2, first.shader->getRefCount());
        EXPECT_TRUE(cap.messages().empty()); // shared: nothing read again

        // A copy shares the shader and has values of its own.
        second.uniforms[3] = Uniform::integer(1);
        ShaderBinding third = second;
        third.uniforms[3] = Uniform::integer(2);
        third.uniforms[5] = Uniform::number(1.5f);
        EXPECT_EQ(3, first.shader->getRefCount());
        EXPECT_EQ(1u, second.uniforms.size());
        EXPECT_EQ(1, second.uniforms[3].asInt());
    }
    // Checked after the scope, once the last binding is gone.
    EXPECT_FALSE(glIsProgram(program));
    EXPECT_EQ(nullptr, ShaderManager::getInstance().find(path));

    // Asked for again, it is read and linked again.
    LogCapture cap(15);
    // The manager forgot the path, so this binding must log the load message again.
    ShaderBinding again(path);
    ASSERT_TRUE(again.shader);
    EXPECT_TRUE(cap.has("INFO: ShaderManager.get: Wczytywanie \"" + path + "\""));
}

// Each lookup is repeated to show a second call returns the same answer. Results are compared with
// direct GL queries on the program. Unknown names give a negative location or GL_INVALID_INDEX.
TEST_F(ShaderTest, LocationsAndBlockIndicesComeFromTheProgram)
{
    ShaderBinding binding(dir.write("plain.glsl", PLAIN));
    ASSERT_TRUE(binding.shader);
    Shader& shader = *binding.shader;
    const int shift = shader.getUniformLocation("u_shift");
    EXPECT_GE(shift, 0);
    EXPECT_EQ(shift, shader.getUniformLocation("u_shift"));
    EXPECT_EQ(glGetUniformLocation(shader.getProgram(), "u_color"), shader.getUniformLocation("u_color"));
    EXPECT_LT(shader.getUniformLocation("u_missing"), 0);
    EXPECT_LT(shader.getUniformLocation("u_missing"), 0);
    EXPECT_EQ(
        glGetUniformBlockIndex(shader.getProgram(), "Uniforms"), shader.getUniformBlockIndex("Uniforms"));
    EXPECT_NE(GL_INVALID_INDEX, shader.getUniformBlockIndex("Uniforms"));
    EXPECT_EQ(GL_INVALID_INDEX, shader.getUniformBlockIndex("Light"));
}

// Both sections fail: the vertex stage has an empty expression and the fragment stage an
// undeclared name. The minimum of five error lines is one headline per section (counted as 2), at
// least one compiler line per section and the manager's closing line.
TEST_F(ShaderTest, ACompileFailureReportsBothSectionsAndLeavesNothingBehind)
{
    const std::string path = dir.write("broken.glsl",
        "#version 330 core\nvoid main() { gl_Position = ; }\n"
        "#pragma dravnoke fragment\n#version 330 core\n"
        "void main() { undeclared = 1.0; }\n");
    LogCapture cap(15);
    ShaderBinding binding(path);
    EXPECT_FALSE(binding.shader);
    binding.apply(); // nothing to upload, nothing to fail

    const std::vector<std::string> lines = errors(cap);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ("ERR: Shader.load: Nie udalo sie skompilowac shadera", lines.front());
    EXPECT_EQ(
        2, std::count(lines.begin(), lines.end(), "ERR: Shader.load: Nie udalo sie skompilowac shadera"));
    EXPECT_EQ("ERR: ShaderManager.get: Nie udalo sie wczytac \"" + path + "\"", lines.back());
    EXPECT_EQ(nullptr, ShaderManager::getInstance().find(path));
    // The shader objects of both failed compiles must already be deleted, and no program may
    // remain.
    EXPECT_EQ(std::vector<std::string>(), strays());
    EXPECT_EQ(GL_NO_ERROR, static_cast<int>(glGetError()));
}

TEST_F(ShaderTest, CompileErrorsNameTheFileAndTheLineInIt)
{
    dir.write("broken_lib.glsl", "\n// the fault is on line 3\nvec4 broken() { return ; }\n");
    const std::string path = dir.write("broken_top.glsl",
        "#version 330 core\n\n#pragma dravnoke include broken_lib.glsl\n"
        "void main() { gl_Position = broken(); }\n"
        "#pragma dravnoke fragment\n#version 330 core\n\nout vec4 o;\n"
        "void main() { o = undeclared; }\n");
    LogCapture cap(15);
    ShaderBinding binding(path);
    EXPECT_FALSE(binding.shader);
    const std::string lib = dir.file("broken_lib.glsl");
    bool libLine = false;
    bool topLine = false;
    for (const std::string& line : errors(cap)) {
        // Each expected line begins with the path, the line number and an opening parenthesis.
        libLine = libLine || line.rfind("ERR: Shader.load: " + lib + ":3(", 0) == 0;
        topLine = topLine || line.rfind("ERR: Shader.load: " + path + ":9(", 0) == 0;
    }
    EXPECT_TRUE(libLine) << "no line names " << lib << ":3";
    EXPECT_TRUE(topLine) << "no line names " << path << ":9";
}

// Each stage compiles alone, so only linking can fail. The headline names both stages as the path
// with ".vs" and ".fs" added. At least three lines are expected: headline, linker log and the
// manager's line.
TEST_F(ShaderTest, ALinkFailureIsReportedAndReleasesTheProgram)
{
    // Both halves compile, but they disagree on the type of what passes
    // between them.
    const std::string path = dir.write("unlinked.glsl",
        "#version 330 core\nout vec2 v_pass;\n"
        "void main() { v_pass = vec2(1.0); gl_Position = vec4(0.0); }\n"
        "#pragma dravnoke fragment\n#version 330 core\n"
        "in vec3 v_pass;\nout vec4 o_color;\n"
        "void main() { o_color = vec4(v_pass, 1.0); }\n");
    LogCapture cap(15);
    ShaderBinding binding(path);
    EXPECT_FALSE(binding.shader);
    const std::vector<std::string> lines = errors(cap);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(
        "ERR: Shader.load: Linkowanie programu nie powiodlo sie \"" + path + ".vs\", \"" + path + ".fs\"",
        lines.front());
    EXPECT_EQ("ERR: ShaderManager.get: Nie udalo sie wczytac \"" + path + "\"", lines.back());
    // The program created for the failed link must be released, as must both shaders.
    EXPECT_EQ(std::vector<std::string>(), strays());
}

// A file that is absent yields exactly two error lines, the shader's and the manager's, with no
// compile output.
TEST_F(ShaderTest, AMissingSourceFailsWithItsPath)
{
    const std::string path = dir.file("nothing.glsl");
    LogCapture cap(15);
    ShaderBinding binding(path);
    EXPECT_FALSE(binding.shader);
    EXPECT_EQ((std::vector<std::string> {
                  "ERR: Shader.load: Nie udalo sie wczytac \"" + path + "\"",
                  "ERR: ShaderManager.get: Nie udalo sie wczytac \"" + path + "\"",
              }),
        errors(cap));
}

// Each pass writes its own file, so the manager loads a separate program and values left by the
// first pass cannot satisfy the second.
TEST_F(ShaderTest, ApplyUploadsByLocationAndGivesTexturesUnitsInThatOrder)
{
    // Straight through apply on the current program, and through the
    // renderer's useShader; each on a program of its own, fresh.
    for (const bool direct : { true, false }) {
        SCOPED_TRACE(direct ? "apply" : "useShader");
        ShaderBinding binding(dir.write(direct ? "apply.glsl" : "use.glsl", UNIFORMS));
        ASSERT_TRUE(binding.shader);
        expectApplied(binding, [&] {
            if (direct) {
                // `apply` uploads to whatever program is current, so the renderer must make this
                // one current first.
                Render::getInstance()->setShader(binding.shader.get());
                binding.apply();
            } else {
                Render::getInstance()->useShader(binding);
            }
        });
    }
}

// Samplers get units in ascending location order starting at 1. Location 3 takes unit 1 and
// location 7 unit 2, and the unknown entry at 5, between them, must take none.
void ShaderTest::expectApplied(ShaderBinding& binding, const std::function<void()>& apply)
{
    const GLuint program = binding.shader->getProgram();
    // Two 1x1 textures with different pixels, so the unit checks can tell which one was bound
    // where.
    Engine::Render::TexturePtr atSeven = makeTexture(1, 1, { Rgba { 1, 2, 3, 4 } });
    Engine::Render::TexturePtr atThree = makeTexture(1, 1, { Rgba { 5, 6, 7, 8 } });
    const float vector[4] = { 0.1f, 0.2f, 0.3f, 0.4f };
    const float colour[4] = { 1.0f, 0.5f, 0.25f, 0.125f };
    float rows[16];
    for (int i = 0; i < 16; ++i)
        rows[i] = static_cast<float>(i); // row-major: row r, column c is 4r + c
    // Type 9 is one `apply` is expected not to handle. It is placed at location 5, where no
    // uniform is declared.
    Uniform unknown;
    unknown.type = 9;

    // Added out of order; applied by ascending location.
    binding.uniforms[7] = Uniform::texture(atSeven->getId());
    binding.uniforms[3] = Uniform::texture(atThree->getId());
    binding.uniforms[5] = unknown;
    binding.uniforms[1] = Uniform::integer(42);
    binding.uniforms[2] = Uniform::number(0.5f);
    binding.uniforms[4] = Uniform::vector(vector);
    binding.uniforms[12] = Uniform::vector(colour, Uniform::COLOR);
    binding.uniforms[8] = Uniform::matrix(rows);

    apply();
    EXPECT_EQ(GL_NO_ERROR, static_cast<int>(glGetError()));

    GLint unit = -1;
    glGetUniformiv(program, 3, &unit);
    EXPECT_EQ(1, unit);
    glGetUniformiv(program, 7, &unit);
    EXPECT_EQ(2, unit); // the unknown type took no unit
    GLint bound = 0;
    // Reading a unit's binding requires making that unit active, which changes GL state behind the
    // renderer.
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLint>(atThree->getId()), bound);
    glActiveTexture(GL_TEXTURE2);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLint>(atSeven->getId()), bound);
    // Back to the unit the renderer's cache believes active.
    glActiveTexture(GL_TEXTURE2);

    GLint integer = 0;
    glGetUniformiv(program, 1, &integer);
    EXPECT_EQ(42, integer);
    float value[16] = {};
    glGetUniformfv(program, 2, value);
    EXPECT_EQ(0.5f, value[0]);
    glGetUniformfv(program, 4, value);
    EXPECT_EQ(std::vector<float>(vector, vector + 4), std::vector<float>(value, value + 4));
    glGetUniformfv(program, 12, value);
    EXPECT_EQ(std::vector<float>(colour, colour + 4), std::vector<float>(value, value + 4));
    glGetUniformfv(program, 8, value); // GL hands matrices back column by column
    // Worked case: row 1, column 2 is `rows[6]`, which is 6, and GL returns it at `value[9]`.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(rows[4 * r + c], value[4 * c + r]) << r << "," << c;

    EXPECT_EQ(GL_NO_ERROR, static_cast<int>(glGetError()));
    // Unbinding through the renderer keeps its cache and GL in agreement for later tests.
    Render::getInstance()->bindTexture(1, 0);
    Render::getInstance()->bindTexture(2, 0);
}

// `one` has only one sampler, at 7, so it gets unit 1. `two` also sets 3, which pushes 7 to unit
// 2. Any stale value is therefore visible.
TEST_F(ShaderTest, ABindingsValuesReachTheProgramAtEveryUseWhoeverUploadedInBetween)
{
    // Two bindings of one program: `one` has its texture at location 7 only,
    // so its sampler is on unit 1; `two` puts location 7 on unit 2.
    ShaderBinding one(dir.write("uniforms.glsl", UNIFORMS));
    ASSERT_TRUE(one.shader);
    const GLuint program = one.shader->getProgram();
    Engine::Render::TexturePtr texture = makeTexture(1, 1, { Rgba { 1, 2, 3, 4 } });
    ShaderBinding two = one;
    const float quarter[4] = { 0.25f, 0.25f, 0.25f, 0.25f };
    const float most[4] = { 0.75f, 0.75f, 0.75f, 0.75f };
    one.uniforms[7] = Uniform::texture(texture->getId());
    one.uniforms[12] = Uniform::vector(quarter);
    two.uniforms[3] = Uniform::texture(texture->getId());
    two.uniforms[7] = Uniform::texture(texture->getId());
    two.uniforms[12] = Uniform::vector(most);

    Render* render = Render::getInstance();
    const auto expectOnesValues = [&](const char* after) {
        GLint unit = -1;
        glGetUniformiv(program, 7, &unit);
        EXPECT_EQ(1, unit) << after;
        float value[4] = {};
        glGetUniformfv(program, 12, value);
        EXPECT_EQ(0.25f, value[0]) << after;
    };
    render->useShader(one);
    expectOnesValues("the first use");

    // The program is current from the previous use, so this overwrites location 7 with unit 2 and
    // location 12 with 0.75.
    two.apply();
    render->useShader(one);
    expectOnesValues("the other binding's apply");

    // Raw uploads to the current program, bypassing every binding.
    glUniform1i(7, 5);
    glUniform4f(12, 0, 0, 0, 0);
    // Although the same binding and program were used last, the values must be uploaded again to
    // undo the raw writes.
    render->useShader(one);
    expectOnesValues("direct uploads");

    EXPECT_EQ(GL_NO_ERROR, static_cast<int>(glGetError()));
    render->bindTexture(1, 0);
    render->bindTexture(2, 0);
}

// A shader reloaded in place gets a new program name. Its next use must switch to that name even
// though the shader object is unchanged.
TEST_F(ShaderTest, AProgramLinkedAgainIsMadeCurrentAtItsNextUse)
{
    const std::string path = dir.write("again.glsl", PLAIN);
    ShaderBinding binding(path);
    ASSERT_TRUE(binding.shader);
    Render* render = Render::getInstance();
    render->useShader(binding);
    const GLuint first = binding.shader->getProgram();
    EXPECT_EQ(static_cast<GLint>(first), integer(GL_CURRENT_PROGRAM));

    // The same shader object with a new program: the renderer must not take
    // it for the one it made current.
    ASSERT_TRUE(binding.shader->load(path));
    // Asserted so the check below can only pass if the renderer really switched programs.
    ASSERT_NE(first, binding.shader->getProgram());
    render->useShader(binding);
    EXPECT_EQ(static_cast<GLint>(binding.shader->getProgram()), integer(GL_CURRENT_PROGRAM));
}
