/*
 * Checks how MtlReader::parse reads material library text into a Material and into the reader's
 * path fields, and what it logs through LogCapture. The first newmtl statement starts the
 * material, and statements before it are ignored. A second newmtl ends reading with a warning.
 * Each bad statement logs a warning with its path and zero-based line index, then is skipped, so
 * earlier values stay in place.
 */
#include "engine/render/mtlreader.h"

#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::Render::Material;
using Engine::Render::MtlReader;
using Lines = std::vector<std::string>;

TEST(MtlReader, ReadsTheValuesAndPathsOfAMaterial)
{
    LogCapture cap;
    MtlReader reader;
    Material m;
    reader.parse("# exported\nKd 9 9 9\nnewmtl wall\nKa 0.1 0.2 0.3\nKd 0.4 0.5 0.6\nKs 0.7 0.8 0.9\n"
                 "Ns 32\nd 0.5\nillum 2\nmap_Kd tex/wall paint.png\nmap_Bump wall_n.png\n"
                 "shader wall.glsl extra\n",
        "models/hut.mtl", m);
    // The material's floats are read as one run starting at ambient: three colours of four floats
    // each, whose fourth float stays 0, then the specular exponent and transparency. The Kd before
    // newmtl does not show up, and illum changes none of the 14 values.
    const float expected[] = { 0.1f, 0.2f, 0.3f, 0, 0.4f, 0.5f, 0.6f, 0, 0.7f, 0.8f, 0.9f, 0, 32, 0.5f };
    const float* actual = &m.ambient[0];
    for (int i = 0; i < 14; ++i)
        EXPECT_FLOAT_EQ(actual[i], expected[i]) << i;
    // Texture paths keep their inner spaces and are joined to the library's directory, models/.
    // The shader keeps only its first word.
    EXPECT_EQ(reader.diffuseMap, "models/tex/wall paint.png");
    EXPECT_EQ(reader.normalMap, "models/wall_n.png");
    EXPECT_EQ(reader.shader, "models/wall.glsl");
    EXPECT_TRUE(cap.problems().empty());
    EXPECT_TRUE(cap.has("INFO: Model.loadMtl: Znaleziono material \"newmtl wall\""));
    EXPECT_TRUE(cap.has("DBG: [ambient 0.10 0.20 0.30][diffuse 0.40 0.50 0.60][specular 0.70 0.80 0.90]"
                        "[specular exp 32.000000][transparency 0.500000]"));
}

TEST(MtlReader, PathsOfAFileWithoutDirectoryStayAsWritten)
{
    MtlReader reader;
    Material m;
    // hut.mtl has no directory part, so nothing is put in front of the paths; with no map_Bump
    // statement, normalMap stays empty.
    reader.parse("newmtl a\nmap_Kd a.png\nshader s.glsl\n", "hut.mtl", m);
    EXPECT_EQ(reader.diffuseMap, "a.png");
    EXPECT_EQ(reader.shader, "s.glsl");
    EXPECT_TRUE(reader.normalMap.empty());
}

TEST(MtlReader, KeepsOnlyTheFirstMaterial)
{
    LogCapture cap;
    MtlReader reader;
    Material m;
    reader.parse("newmtl first\nKd 1 0 0\nnewmtl second\nKd 0 1 0\nmap_Kd b.png\n", "m.mtl", m);
    EXPECT_EQ(cap.problems(),
        Lines {
            "WARN: Model.loadMtl: Znaleziono kolejny material \"newmtl second\", przerywanie wczytywania" });
    // The first material's diffuse colour stays, and the map_Kd after the second newmtl is never
    // read.
    EXPECT_FLOAT_EQ(m.diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(m.diffuse[1], 0.0f);
    EXPECT_TRUE(reader.diffuseMap.empty());
}

TEST(MtlReader, WarnsAboutBadStatementsAndKeepsTheValuesBefore)
{
    struct Case {
        std::string line;
        std::string warning;
    } cases[] = {
        { "Ka 1 2", "Za malo parametrow" },
        { "Kd 1", "Za malo parametrow" },
        { "Ks", "Za malo parametrow" },
        { "Ns", "Za malo parametrow" },
        { "d \t", "Za malo parametrow" },
        { "map_Kd", "Za malo parametrow" },
        { "map_Bump", "Za malo parametrow" },
        { "shader", "Za malo parametrow" },
        { "Ka 1 nan 2", "Bledna liczba" },
        { "Kd 1 2 1e40", "Bledna liczba" },
        { "Ks x 0 0", "Bledna liczba" },
        { "Ns inf", "Bledna liczba" },
        { "d 0.5.5", "Bledna liczba" },
    };
    for (const Case& c : cases) {
        LogCapture cap;
        MtlReader reader;
        Material m;
        // The bad line follows six good ones, so its zero-based index is 6. Whitespace alone
        // counts as no parameter. nan, inf, values past float range such as 1e40, and trailing
        // junk all count as bad numbers.
        reader.parse("newmtl a\nKa 7 7 7\nKd 7 7 7\nKs 7 7 7\nNs 7\nd 7\n" + c.line + "\n", "m/x.mtl", m);
        EXPECT_EQ(cap.problems(),
            (Lines { "WARN: Model.loadMtl: " + c.warning + " [\"m/x.mtl\":6]",
                "WARN: Model.loadMtl: \"" + c.line + "\"" }))
            << c.line;
        const float* values = &m.ambient[0];
        for (int i = 0; i < 14; ++i)
            EXPECT_FLOAT_EQ(values[i], i % 4 == 3 && i < 12 ? 0.0f : 7.0f) << c.line << " " << i;
        EXPECT_TRUE(reader.diffuseMap.empty() && reader.normalMap.empty() && reader.shader.empty());
    }
}

TEST(MtlReader, LeavesTheMaterialAloneWithoutNewmtl)
{
    MtlReader reader;
    Material m;
    // Without newmtl nothing is written, so a value set beforehand survives and the others keep
    // their defaults.
    m.diffuse[2] = 3.0f;
    reader.parse("Kd 1 1 1\nmap_Kd a.png\n", "m.mtl", m);
    EXPECT_FLOAT_EQ(m.diffuse[0], 0.0f);
    EXPECT_FLOAT_EQ(m.diffuse[2], 3.0f);
    EXPECT_TRUE(reader.diffuseMap.empty());
}
