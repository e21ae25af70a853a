/*
 * Checks ObjReader::parse, which reads OBJ text into lists of positions, texture coordinates,
 * normals and faces. Also checks makeVertices, which turns each face into three Vertex records
 * with tangents and fallbacks. A failure returns false and logs two errors: a message with the
 * path and zero-based line index, then the quoted line. Missing texture or normal indices only
 * warn. mtllib statements go to the callback given to parse, and the materials-only flag makes
 * parse look at nothing else.
 */
#include "engine/render/objreader.h"

#include "support/logcapture.h"
#include "support/mathexpect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::Render::ObjReader;
using Engine::Render::Vertex;
using Lines = std::vector<std::string>;

namespace {

// Three positions, three texture coordinates and one normal, joined by one face whose indices are
// one-based, as in the file.
const char* kTriangle = "v 0 0 0\n"
                        "v 2 0 0\n"
                        "v 0 4 0\n"
                        "vt 0 0\n"
                        "vt 1 0\n"
                        "vt 0 1\n"
                        "vn 0 0 1\n"
                        "f 1/1/1 2/2/1 3/3/1\n";

} // namespace

TEST(ObjReader, ReadsATriangleIntoVertices)
{
    ObjReader reader;
    ASSERT_TRUE(reader.parse(kTriangle, "models/t.obj", false, nullptr));
    ASSERT_EQ(reader.getPositions().size(), 3u);
    ASSERT_EQ(reader.getUvs().size(), 3u);
    ASSERT_EQ(reader.getNormals().size(), 1u);
    ASSERT_EQ(reader.getFaces().size(), 1u);
    const ObjReader::Face& face = reader.getFaces()[0];
    // Each corner stores its position, texture and normal index in that order, zero-based: 1/1/1
    // becomes 0, 0, 0 and 2/2/1 becomes 1, 1, 0.
    const int expected[9] = { 0, 0, 0, 1, 1, 0, 2, 2, 0 };
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(face.index[i], expected[i]) << i;

    std::vector<Vertex> vertices;
    reader.makeVertices(vertices);
    ASSERT_EQ(vertices.size(), 3u);
    // Positions come out with w set to 0.
    EXPECT_TRUE(vecNear(vertices[0].position, Vec4(0, 0, 0, 0)));
    EXPECT_TRUE(vecNear(vertices[1].position, Vec4(2, 0, 0, 0)));
    EXPECT_TRUE(vecNear(vertices[2].position, Vec4(0, 4, 0, 0)));
    EXPECT_TRUE(vecNear(vertices[1].uv, Vec4(1, 0, 0, 0)));
    EXPECT_TRUE(vecNear(vertices[2].uv, Vec4(0, 1, 0, 0)));
    for (const Vertex& v : vertices) {
        EXPECT_TRUE(vecNear(v.normal, Vec4(0, 0, 1, 0)));
        // E1 = (2,0,0), E2 = (0,4,0), ds1 = 1, dt1 = 0, ds2 = 0, dt2 = 1:
        // r = 1, tangent = -(1 * E1 - 0 * E2), not normalised.
        EXPECT_TRUE(vecNear(v.tangent, Vec4(-2, 0, 0, 0)));
    }
}

TEST(ObjReader, SkipsCommentsShortLinesAndUnknownStatementsAndCountsNonEmptyLines)
{
    LogCapture cap;
    ObjReader reader;
    // CR LF line ends, blank lines, a comment, one-character lines, groups,
    // smoothing and usemtl lines: none of them is geometry. The broken v
    // line is the sixth non-empty line, number 5.
    const std::string text = "# made by hand\r\n\r\no hut\r\ng\r\ns 1\r\n\r\nusemtl x\r\nv 1 2\r\n";
    EXPECT_FALSE(reader.parse(text, "m.obj", false, nullptr));
    EXPECT_EQ(cap.problems(),
        (Lines { "ERR: Model.loadObj: Za malo wspolrzednych wierzcholka [\"m.obj\":5]",
            "ERR: Model.loadObj: \"v 1 2\"" }));
    // Only the six non-empty lines are counted, even though parsing stopped at an error.
    EXPECT_TRUE(cap.has("DBG: Model.loadObj: [lines: 6]"));
}

TEST(ObjReader, RefusesMalformedStatements)
{
    // With three positions, one-based face indices 1 to 3 are valid and 4 is past the list; each
    // bad statement lands at zero-based index 3.
    const std::string head = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    struct Case {
        std::string line;
        std::string error;
    } cases[] = {
        { "v 1 2", "Za malo wspolrzednych wierzcholka" },
        { "vt 0.5", "Za malo wspolrzednych wierzcholka (tekstura)" },
        { "vn 0 1", "Za malo wspolrzednych wierzcholka (normalny)" },
        { "f 1 2", "Wymagane trzy wierzcholki do face'a" },
        { "f 0 1 2", "Bledny lub niezdefiniowany indeks wierzcholka" },
        { "f 1 2 4", "Bledny lub niezdefiniowany indeks wierzcholka" },
        { "f -1 -2 -3", "Bledny lub niezdefiniowany indeks wierzcholka" },
        { "f /1/1 2 3", "Bledny lub niezdefiniowany indeks wierzcholka" },
        { "f 1 2 -2147483648", "Bledny lub niezdefiniowany indeks wierzcholka" },
        { "v nan 0 0", "Bledna liczba" },
        { "v 0 inf 0", "Bledna liczba" },
        { "v 0 0 1e39", "Bledna liczba" },
        { "v 0 0 -1e39", "Bledna liczba" },
        { "v 1x 0 0", "Bledna liczba" },
        { "vt abc 0", "Bledna liczba" },
        { "vn 0 0 0x", "Bledna liczba" },
        { "f 1/a 2 3", "Bledna liczba" },
        { "f 1 2 3/1/b", "Bledna liczba" },
        { "f 99999999999 1 2", "Bledna liczba" },
        { "f 1.5 2 3", "Bledna liczba" },
    };
    // Index 0, negative indices, an empty position field and INT_MIN are bad indices. A number
    // that does not fit an int or has a fraction is a bad number instead.
    for (const Case& c : cases) {
        LogCapture cap;
        ObjReader reader;
        EXPECT_FALSE(reader.parse(head + c.line + "\n", "models/m.obj", false, nullptr)) << c.line;
        EXPECT_EQ(cap.problems(),
            (Lines { "ERR: Model.loadObj: " + c.error + " [\"models/m.obj\":3]",
                "ERR: Model.loadObj: \"" + c.line + "\"" }))
            << c.line;
        // No face is kept after a refused statement, including a refused face line.
        EXPECT_TRUE(reader.getFaces().empty()) << c.line;
    }
}

TEST(ObjReader, ABadPositionIndexAlsoLogsTheCounts)
{
    LogCapture cap;
    ObjReader reader;
    // Position index 2 is past the single v line; besides the two errors, a debug line gives the
    // counts read so far.
    EXPECT_FALSE(reader.parse("v 0 0 0\nvt 0 0\nf 1 1 2\n", "m.obj", false, nullptr));
    EXPECT_TRUE(cap.has("DBG: Model.loadObj: [verts 1][uvs 1][normals 0]"));
}

TEST(ObjReader, KeepsNumbersOfEveryForm)
{
    ObjReader reader;
    // Signs, exponents and a leading dot are accepted. 1e-50 underflows to 0 and is kept, and
    // 3.4e38 is still a finite float, unlike the ±1e39 refused above.
    ASSERT_TRUE(reader.parse("v +1.5 -2e2 .25\nv 1e-50 0 3.4e38\nvt 7 -0\n", "m.obj", false, nullptr));
    EXPECT_TRUE(vecNear(reader.getPositions()[0], Vec4(1.5f, -200.0f, 0.25f, 0)));
    EXPECT_EQ(reader.getPositions()[1].x, 0.0f);
    EXPECT_EQ(reader.getPositions()[1].z, 3.4e38f);
    EXPECT_TRUE(vecNear(reader.getUvs()[0], Vec4(7, 0, 0, 0)));
}

TEST(ObjReader, FacesWithoutTextureOrNormalIndicesWarnOnceAndGetFallbacks)
{
    LogCapture cap;
    ObjReader reader;
    // Two faces carry no texture or normal indices, and a third has a normal index although the
    // file has no normals. Each kind of problem is warned about once, at index 4, the first face.
    const std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\nf 1 3 4\nf 1//1 2 3\n";
    ASSERT_TRUE(reader.parse(text, "m.obj", false, nullptr));
    EXPECT_EQ(cap.problems(),
        (Lines { "WARN: Model.loadObj: Bledne lub niezdefiniowane wspolrzedne tekstury [\"m.obj\":4]",
            "WARN: Model.loadObj: \"f 1 2 3\"",
            "WARN: Model.loadObj: Bledny lub niezdefiniowany indeks wektora normalnego [\"m.obj\":4]",
            "WARN: Model.loadObj: \"f 1 2 3\"" }));
    ASSERT_EQ(reader.getFaces().size(), 3u);
    // A missing index is stored as -1.
    EXPECT_EQ(reader.getFaces()[0].index[1], -1);
    EXPECT_EQ(reader.getFaces()[0].index[2], -1);

    std::vector<Vertex> vertices;
    reader.makeVertices(vertices);
    ASSERT_EQ(vertices.size(), 9u);
    for (const Vertex& v : vertices) {
        // Without texture coordinates every uv is zero, and so is every tangent.
        EXPECT_TRUE(vecNear(v.uv, Vec4()));
        EXPECT_TRUE(vecNear(v.tangent, Vec4()));
    }
    // No normals in the file: each corner gets its face's normal.
    EXPECT_TRUE(vecNear(vertices[0].normal, Vec4(0, 0, 1, 0)));
    // Corners 3 to 5 belong to f 1 3 4, where E1 = (0,1,0) and E2 = (0,0,1) cross to (1,0,0); for
    // the first face the cross product is (0,0,1).
    EXPECT_TRUE(vecNear(vertices[3].normal, Vec4(1, 0, 0, 0)));
}

TEST(ObjReader, APolygonGivesItsFirstTriangle)
{
    ObjReader reader;
    // A face of four corners keeps only its first three, 1 2 3, so the third vertex is (1,1,0).
    ASSERT_TRUE(reader.parse("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n", "m.obj", false, nullptr));
    ASSERT_EQ(reader.getFaces().size(), 1u);
    std::vector<Vertex> vertices;
    reader.makeVertices(vertices);
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_TRUE(vecNear(vertices[2].position, Vec4(1, 1, 0, 0)));
}

TEST(ObjReader, FallbacksStayFiniteForDegenerateAndHugeFaces)
{
    ObjReader reader;
    // A face whose texture coordinates do not span an area, a face of huge
    // coordinates, a face with a normal index past the list while the file
    // has normals, and one with texture indices past the list.
    const std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 3e38 -3e38 3e38\nv -3e38 3e38 -3e38\n"
                             "vt 0 0\nvt 0 0\nvt 0.5 0.5\nvn 0 1 0\n"
                             "f 1/1/1 2/2/1 3/3/1\nf 4/1 5/2 1/3\nf 1/1/1 2/2/7 3/3/1\nf 1/9/1 2/2/1 3/3/1\n";
    // Texture and normal indices past their lists do not make parse fail; the fallbacks come from
    // makeVertices.
    ASSERT_TRUE(reader.parse(text, "m.obj", false, nullptr));
    std::vector<Vertex> vertices;
    reader.makeVertices(vertices);
    ASSERT_EQ(vertices.size(), 12u);
    for (const Vertex& v : vertices) {
        EXPECT_TRUE(finite(v.position) && finite(v.uv) && finite(v.normal) && finite(v.tangent));
        // For every vertex, each w component and the uv's z and w are exactly 0.
        EXPECT_EQ(v.position.w + v.uv.z + v.uv.w + v.normal.w + v.tangent.w, 0.0f);
    }
    // The first face's texture coordinates (0,0), (0,0) and (0.5,0.5) span no area, so its tangent
    // is zero.
    EXPECT_TRUE(vecNear(vertices[0].tangent, Vec4()));
    // Corner 6 uses normal 1. Corner 7 asks for normal 7, past the single vn, and gets the normal
    // of the face 1 2 3, which is (0,0,1).
    EXPECT_TRUE(vecNear(vertices[6].normal, Vec4(0, 1, 0, 0)));
    EXPECT_TRUE(vecNear(vertices[7].normal, Vec4(0, 0, 1, 0)));
    // Texture index 9 is past the three vt lines, so this uv is zero.
    EXPECT_TRUE(vecNear(vertices[10].uv, Vec4()));
}

TEST(ObjReader, RefusesMoreTrianglesThanTheCacheHolds)
{
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    // The loop writes one face more than MAX_FACES; the extra one sits at zero-based index 3 +
    // MAX_FACES.
    for (unsigned i = 0; i <= ObjReader::MAX_FACES; ++i)
        text += "f 1 2 3\n";
    LogCapture cap;
    ObjReader reader;
    EXPECT_FALSE(reader.parse(text, "m.obj", false, nullptr));
    // Unlike after other errors, the faces read before the limit stay.
    EXPECT_EQ(reader.getFaces().size(), ObjReader::MAX_FACES);
    const Lines lines = cap.problems();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2],
        "ERR: Model.loadObj: Zbyt wiele trojkatow [\"m.obj\":" + std::to_string(3 + ObjReader::MAX_FACES)
            + "]");
    EXPECT_EQ(lines.back(), "ERR: Model.loadObj: \"f 1 2 3\"");
}

TEST(ObjReader, HandsEveryMtllibToTheMaterialReader)
{
    struct Case {
        std::string path;
        std::string line;
        std::string mtl;
    } cases[] = {
        { "models/hut.obj", "mtllib hut.mtl", "models/hut.mtl" },
        { "a/b/hut.obj", "mtllib \t my hut.mtl", "a/b/my hut.mtl" },
        { "hut.obj", "mtllib sub/hut.mtl", "sub/hut.mtl" },
    };
    for (const Case& c : cases) {
        std::vector<std::string> asked;
        ObjReader reader;
        // The callback gets the mtllib argument joined to the OBJ file's directory. Whitespace
        // after the keyword is dropped, and spaces inside the name stay.
        ASSERT_TRUE(reader.parse(c.line + "\n", c.path, false, [&](const std::string& mtl) {
            asked.push_back(mtl);
            return true;
        }));
        EXPECT_EQ(asked, Lines { c.mtl }) << c.line;
    }

    LogCapture cap;
    ObjReader reader;
    // An mtllib without a path only warns, and parsing still succeeds.
    EXPECT_TRUE(reader.parse("mtllib\n", "m.obj", false, [](const std::string&) { return true; }));
    EXPECT_EQ(cap.problems(), Lines { "WARN: Model.loadObj: Nie podano sciezki do materialu" });
}

TEST(ObjReader, MaterialsOnlyStopsAtTheFirstMaterialReadAndSkipsGeometry)
{
    // Geometry that would fail a full parse is never looked at.
    const std::string text = "v 1\nmtllib a.mtl\nmtllib b.mtl\nf 9 9 9\nmtllib c.mtl\n";
    std::vector<std::string> asked;
    auto reader = [&](const std::string& mtl) {
        asked.push_back(mtl);
        // Reading a.mtl fails and reading b.mtl succeeds.
        return mtl != "a.mtl";
    };
    ObjReader objReader;
    // In materials-only mode the malformed v and f lines are skipped. Reading stops once the
    // callback returns true, so c.mtl is never asked for, and the result is true.
    EXPECT_TRUE(objReader.parse(text, "m.obj", true, reader));
    EXPECT_EQ(asked, (Lines { "a.mtl", "b.mtl" }));
    EXPECT_TRUE(objReader.getPositions().empty());

    asked.clear();
    ObjReader full;
    // A full parse asks for every mtllib, even after b.mtl succeeds, then fails on the short v
    // line.
    EXPECT_FALSE(full.parse("mtllib a.mtl\nmtllib b.mtl\nv 1\n", "m.obj", false, reader));
    EXPECT_EQ(asked, (Lines { "a.mtl", "b.mtl" }));
}
