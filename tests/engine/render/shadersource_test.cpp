#include "engine/render/shadersource.h"

#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Engine::Render::ShaderSource;

namespace {

// A file system in memory that remembers which files were read.
struct Files {
    // Maps each path to its full text. A path absent here fails the existence check and also makes
    // the reader return false.
    std::map<std::string, std::string> contents;
    // Every path passed to the reader, in call order, including paths that were then not found.
    std::vector<std::string> reads;

    // Both lambdas capture this, so the Files object must outlive the returned ShaderSource and
    // every load made on it.
    ShaderSource source()
    {
        return ShaderSource([this](const std::string& path) { return contents.count(path) > 0; },
            [this](const std::string& path, std::string* text) {
                // Recorded before the lookup, so failed reads also appear in the list.
                reads.push_back(path);
                auto found = contents.find(path);
                if (found == contents.end())
                    return false;
                *text = found->second;
                return true;
            });
    }
};

// One input set for SplitsTheTextIntoSections: a description shown through SCOPED_TRACE, the
// files, and the vertex and fragment text expected after loading shader/a.glsl.
struct SectionCase {
    const char* what;
    std::map<std::string, std::string> files;
    std::string vertex;
    std::string fragment;
};

} // namespace

TEST(ShaderSource, SplitsTheTextIntoSections)
{
    const SectionCase cases[] = {
        SectionCase { "no vertex directive: everything before the fragment one is vertex code",
            { { "shader/a.glsl", "#version 330\nvoid v();\n#pragma dravnoke fragment\nvoid f();\n" } },
            "#version 330\nvoid v();\n", "void f();\n" },
        SectionCase { "sections switch back and forth",
            { { "shader/a.glsl",
                "#pragma dravnoke fragment\nf1\n#pragma dravnoke vertex\nv1\n"
                "#pragma dravnoke fragment\nf2\n" } },
            "v1\n", "f1\nf2\n" },
        SectionCase { "Windows line ends and blank lines leave no empty lines",
            { { "shader/a.glsl", "\r\n  v1\r\n\r\n\n\rv2\r#pragma dravnoke fragment\r\n\r\nf1\r\n" } },
            "  v1\nv2\n", "f1\n" },
        SectionCase { "unknown directives are dropped, other pragmas and blanks before # are copied",
            { { "shader/a.glsl",
                "#version 330 core\n#pragma dravnoke\n#pragma dravnoke other x\n"
                "#pragma optimize(off)\n  #pragma dravnoke fragment\n"
                "#pragma\tdravnoke \t fragment\nf1\n" } },
            "#version 330 core\n#pragma optimize(off)\n  #pragma dravnoke fragment\n", "f1\n" },
        SectionCase { "the fallback reads .vs then .fs; a switch inside .vs moves the rest of it",
            { { "shader/a.glsl.vs", "v1\n#pragma dravnoke fragment\nf1\n" }, { "shader/a.glsl.fs", "f2\n" } },
            "v1\n", "f1\nf2\n" },
        SectionCase { "an include goes on in the includer's section, its switches end with it",
            { { "shader/a.glsl", "v1\n#pragma dravnoke fragment\nf1\n#pragma dravnoke include b.glsl\nf3\n" },
                { "shader/b.glsl", "f2\n#pragma dravnoke vertex\nv2\n" } },
            "v1\nv2\n", "f1\nf2\nf3\n" },
        SectionCase { "includes join to the including file's directory; words after the path are ignored",
            { { "shader/a.glsl", "#pragma dravnoke include lib/b.glsl extra words\n" },
                { "shader/lib/b.glsl", "#pragma dravnoke include c.glsl\nb\n" },
                { "shader/lib/c.glsl", "c\n" } },
            "c\nb\n", "" },
        SectionCase { "a file with no lines adds nothing",
            { { "shader/a.glsl", "v\n#pragma dravnoke include empty.glsl\n" }, { "shader/empty.glsl", "" } },
            "v\n", "" },
    };
    // Each case gets its own Files and ShaderSource, so no case sees the reads or sections of
    // another.
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        Files files { c.files, {} };
        ShaderSource source = files.source();
        ASSERT_TRUE(source.load("shader/a.glsl"));
        EXPECT_EQ(c.vertex, source.vertex);
        EXPECT_EQ(c.fragment, source.fragment);
    }
}

TEST(ShaderSource, AFileWithoutDirectoryIncludesFromTheWorkingDirectory)
{
    // The including file has no directory part, so /lib.glsl is used unchanged, as the reads list
    // shows.
    Files files { { { "top.glsl", "#pragma dravnoke include /lib.glsl\n" }, { "/lib.glsl", "x\n" } }, {} };
    ShaderSource source = files.source();
    ASSERT_TRUE(source.load("top.glsl"));
    EXPECT_EQ("x\n", source.vertex);
    EXPECT_EQ((std::vector<std::string> { "top.glsl", "/lib.glsl" }), files.reads);
}

TEST(ShaderSource, AnIncludeWithoutPathNamesItsLineAmongTheNonEmptyOnes)
{
    // Counting non-empty lines from zero, v1 is 0, v2 is 1 and the bare include is 2, which is the
    // number the error reports; the empty and CR-only lines are not counted.
    Files files { { { "shader/a.glsl", "v1\n\n\r\nv2\n#pragma dravnoke include\nv3\n" } }, {} };
    ShaderSource source = files.source();
    LogCapture cap(31);
    EXPECT_FALSE(source.load("shader/a.glsl"));
    EXPECT_TRUE(cap.has("ERR: Shader.load: [ 0: shader/a.glsl] Nie podano sciezki do pliku (linia 2)"));
    // Text copied before the failing directive stays in vertex, while v3 after it is never added.
    EXPECT_EQ("v1\nv2\n", source.vertex);
}

TEST(ShaderSource, AMissingIncludeFailsWithItsPathAndStopsTheIncluder)
{
    Files files {
        { { "shader/a.glsl", "v1\n#pragma dravnoke include gone.glsl\n#pragma dravnoke include b.glsl\n" },
            { "shader/b.glsl", "b\n" } },
        {}
    };
    ShaderSource source = files.source();
    LogCapture cap(31);
    EXPECT_FALSE(source.load("shader/a.glsl"));
    EXPECT_EQ((std::vector<std::string> {
                  "DBG: Shader.load: [ 0: shader/a.glsl] ",
                  "DBG: Shader.load: [ 0: shader/a.glsl] Wczytano kod shadera",
                  "DBG: Shader.load: [ 0: shader/a.glsl][include \"shader/gone.glsl\"]",
                  "DBG: Shader.load: [ 1: shader/gone.glsl] ",
                  "ERR: Shader.load: Nie udalo sie wczytac \"shader/gone.glsl\"",
              }),
        cap.messages());
    // b.glsl is never read, because the failed include ends the includer at that point.
    EXPECT_EQ((std::vector<std::string> { "shader/a.glsl", "shader/gone.glsl" }), files.reads);
}

TEST(ShaderSource, AMissingVertexFileSkipsTheFragmentFile)
{
    Files files { { { "shader/a.glsl.fs", "f\n" } }, {} };
    ShaderSource source = files.source();
    LogCapture cap(31);
    EXPECT_FALSE(source.load("shader/a.glsl"));
    EXPECT_TRUE(cap.has("ERR: Shader.load: Nie udalo sie wczytac \"shader/a.glsl.vs\""));
    // Only the .vs read is attempted. The .fs file exists but is not read once .vs fails.
    EXPECT_EQ((std::vector<std::string> { "shader/a.glsl.vs" }), files.reads);
}

TEST(ShaderSource, IncludesNestThirtyTwoDeep)
{
    // f0 includes f1, ..., f(n-1) includes fn: fn is read at depth n.
    auto chain = [](int last) {
        Files files;
        for (int i = 0; i < last; ++i)
            files.contents["f" + std::to_string(i)]
                = "#pragma dravnoke include f" + std::to_string(i + 1) + "\n";
        files.contents["f" + std::to_string(last)] = "deepest\n";
        return files;
    };
    // chain(32) has 33 files, f0 to f32, and the last is read at depth 32, which is still
    // accepted.
    Files deepest = chain(32);
    ShaderSource ok = deepest.source();
    EXPECT_TRUE(ok.load("f0"));
    EXPECT_EQ("deepest\n", ok.vertex);

    Files tooDeep = chain(33);
    ShaderSource refused = tooDeep.source();
    LogCapture cap(15);
    EXPECT_FALSE(refused.load("f0"));
    // f0 to f32 are read, but f33, which would sit at depth 33, never is. Nothing is logged at the
    // level captured here.
    EXPECT_EQ(33u, tooDeep.reads.size());
    EXPECT_TRUE(cap.messages().empty());
}

TEST(ShaderSource, AFileThatIncludesItselfFailsAfterThirtyThreeReads)
{
    Files files { { { "shader/loop.glsl", "x\n#pragma dravnoke include loop.glsl\n" } }, {} };
    ShaderSource source = files.source();
    EXPECT_FALSE(source.load("shader/loop.glsl"));
    // This is the same depth limit as the chain: the first read plus 32 nested ones.
    EXPECT_EQ(33u, files.reads.size());
}

TEST(ShaderSource, LoadStartsFromEmptySections)
{
    Files files { { { "a", "v\n#pragma dravnoke fragment\nf\n" } }, {} };
    ShaderSource source = files.source();
    // Loading twice must not double the text, so load starts both sections empty.
    ASSERT_TRUE(source.load("a"));
    ASSERT_TRUE(source.load("a"));
    EXPECT_EQ("v\n", source.vertex);
    EXPECT_EQ("f\n", source.fragment);
}

TEST(ShaderSource, CompilerPlacesPointAtTheFileAndLineTheUserWrote)
{
    Files files { { { "shader/a.glsl",
                        "#version 330\n\n// comment\n#pragma dravnoke include lib.glsl\nfoo\r\n"
                        "x\ry\n#pragma dravnoke fragment\r\n\r\nbar\n" },
                      { "shader/lib.glsl", "\n\nlibline\n" } },
        {} };
    ShaderSource source = files.source();
    ASSERT_TRUE(source.load("shader/a.glsl"));
    ASSERT_EQ("#version 330\n// comment\nlibline\nfoo\nx\ny\n", source.vertex);
    // section picks which map is used, message is compiler output, and located is the expected
    // result.
    struct Case {
        int section;
        std::string message;
        std::string located;
    } cases[] = {
        { ShaderSource::VERTEX, "0:3(5): error: x", "shader/lib.glsl:3(5): error: x" },
        { ShaderSource::VERTEX, "0:4(1): error: y", "shader/a.glsl:5(1): error: y" },
        { ShaderSource::VERTEX, "0:6(1): error: after a lone CR",
            "shader/a.glsl:7(1): error: after a lone CR" },
        { ShaderSource::FRAGMENT, "0:1(2): error: z", "shader/a.glsl:10(2): error: z" },
        { ShaderSource::VERTEX, "0(2) : error C0000: w", "shader/a.glsl:3 : error C0000: w" },
        { ShaderSource::VERTEX, "ERROR: 0:1: v", "ERROR: shader/a.glsl:1: v" },
        { ShaderSource::VERTEX, "0:7(1): past the last line", "0:7(1): past the last line" },
        { ShaderSource::VERTEX, "0:0(1): line zero", "0:0(1): line zero" },
        { ShaderSource::FRAGMENT, "warning: no place", "warning: no place" },
        { ShaderSource::VERTEX, "12abc", "12abc" },
        { ShaderSource::VERTEX, "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.located, source.locate(c.section, c.message)) << c.message;
}

TEST(ShaderSource, AMissingShaderIsNamedAsAskedFor)
{
    Files files;
    ShaderSource source = files.source();
    LogCapture cap(15);
    EXPECT_FALSE(source.load("shader/gone.glsl"));
    EXPECT_EQ(std::vector<std::string> { "ERR: Shader.load: Nie udalo sie wczytac \"shader/gone.glsl\"" },
        cap.messages());
    // With neither the path nor its split variants present, nothing is read, and the error names
    // the path as it was given.
    EXPECT_TRUE(files.reads.empty());
}

TEST(ShaderSource, IncludesThatMultiplyStopAtTheBudget)
{
    // f0 includes f1 twice, f1 includes f2 twice...: 2^13 reads unbounded.
    Files doubling;
    // Each of f0 to f12 includes the next file twice, so an unbounded load would read 2^13 copies
    // of f13.
    for (int i = 0; i < 13; ++i) {
        const std::string next = "#pragma dravnoke include f" + std::to_string(i + 1) + "\n";
        doubling.contents["f" + std::to_string(i)] = next + next;
    }
    doubling.contents["f13"] = "x\n";
    ShaderSource source = doubling.source();
    LogCapture cap(15);
    EXPECT_FALSE(source.load("f0"));
    // Reading stops after exactly MAX_FILES files, and the error is raised inside f12 at depth 12.
    EXPECT_EQ(ShaderSource::MAX_FILES, doubling.reads.size());
    EXPECT_EQ(
        std::vector<std::string> { "ERR: Shader.load: [12: f12] Za duzo kodu shadera (najwyzej 1024 plikow "
                                   "i 1024 kB)" },
        cap.messages());

    // The same holds for the bytes: twice 600 kB is over the budget.
    Files large { { { "big", "#pragma dravnoke include half\n#pragma dravnoke include half\n" },
                      { "half", std::string(600 * 1024, 'x') + "\n" } },
        {} };
    ShaderSource bytes = large.source();
    cap.clear();
    EXPECT_FALSE(bytes.load("big"));
    // big and one half fit. The second half pushes the byte total past the limit while at depth 1.
    EXPECT_EQ(std::vector<std::string> { "ERR: Shader.load: [ 1: half] Za duzo kodu shadera (najwyzej 1024 "
                                         "plikow i 1024 kB)" },
        cap.messages());
    // Each load starts with a fresh budget.
    EXPECT_FALSE(bytes.load("big"));
    // Each load makes three reads (big, half, half), over two loads. The second load fails in the
    // same place, so the byte count starts from zero each time.
    EXPECT_EQ(6u, large.reads.size());
}
