// Text boxes rendered with fonts the tests write: glyphs of flat colours,
// 'A' red over blue so that its way up shows. What lands where in the box
// for each alignment, which glyph a byte picks, that the box stays clear
// where nothing is drawn, and that it is rendered again only after a change.
#include "engine/graphics/ui/text.h"

#include "engine/math/orientation.h"
#include "engine/render/render.h"
#include "support/glfixture.h"
#include "support/logcapture.h"
#include "support/pngwriter.h"
#include "support/tempdir.h"

#include <string>
#include <vector>

using Engine::Graphics::UI::Text;
using Engine::Math::Orientation;
using Engine::Render::FrameBuffer;
using Engine::Render::Render;

namespace {

// Cells of the font sheet, 20 x 6: each glyph is 4 wide and 6 high.
enum Cell { PLAIN = 0, A = 4, OGONEK = 8, LAST = 12, SHORT_LAST = 16 };

class TextGLTest : public GLTest {
protected:
    Render* render = Render::getInstance();
    TempDir dir;
    std::string font; // 224 glyphs, bytes 32 to 255
    std::string shortFont; // the space and two glyphs

    void SetUp() override
    {
        GLTest::SetUp();
        std::vector<uint8_t> sheet;
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 20; ++x) {
                Rgba c = x < A       ? WHITE
                    : x < OGONEK     ? (y < 3 ? RED : BLUE)
                    : x < LAST       ? GREEN
                    : x < SHORT_LAST ? YELLOW
                                     : MAGENTA;
                sheet.insert(sheet.end(), { c.r, c.g, c.b, c.a });
            }
        }
        ASSERT_FALSE(dir.write("font.png", PngWriter::encode(20, 6, PngWriter::RGBA, sheet)).empty());

        // The space is 3 wide; 'A', 0xB9 and 0xFF have cells of their own.
        std::vector<std::pair<int, int>> glyphs { { PLAIN, 3 } };
        for (int byte = 33; byte < 256; ++byte)
            glyphs.push_back({ byte == 'A' ? A : byte == 0xB9 ? OGONEK : byte == 0xFF ? LAST : PLAIN, 4 });
        font = writeFont("font.xml", glyphs);
        shortFont = writeFont("short.xml", { { PLAIN, 3 }, { PLAIN, 4 }, { SHORT_LAST, 4 } });
        ASSERT_FALSE(font.empty());
    }

    // A font whose animation i shows the cell (x, width) of glyphs[i]. The
    // frames' anchors must play no part in text.
    std::string writeFont(const std::string& name, const std::vector<std::pair<int, int>>& glyphs)
    {
        std::string xml = "<sprite name=\"font\"><image>font.png</image>\n";
        for (size_t i = 0; i < glyphs.size(); ++i) {
            xml += "<animation name=\"" + std::to_string(32 + i)
                + "\"><direction name=\"down\" fps=\"0\" loopto=\"0\"><frame x=\""
                + std::to_string(glyphs[i].first) + "\" y=\"0\" w=\"" + std::to_string(glyphs[i].second)
                + "\" h=\"6\" offsetx=\"1\" offsety=\"2\"/></direction></animation>\n";
        }
        return dir.write(name, xml + "</sprite>\n");
    }

    // A pixel of the box's own buffer as the box shows it (its first row on top).
    static Rgba boxPixel(const Text& text, int x, int y)
    {
        return readPixel(text.frameBuffer.fbo, text.height, x, text.height - 1 - y);
    }
    // The box drawn on the interface at (x, y).
    void show(Text& text, int x, int y)
    {
        render->setLayer(Render::LAYER_INTERFACE);
        text.draw(onScreen(static_cast<float>(x), static_cast<float>(y)));
    }
};

} // namespace

TEST_F(TextGLTest, TextComesOutUprightFromTheTopLeftAndTheRestStaysClear)
{
    Text text(font, "AB\nA", 64, 32, -1, -1, -1);
    EXPECT_EQ(6, text.lineHeight);
    EXPECT_EQ(3, text.spaceWidth);
    EXPECT_EQ(12, text.tabWidth);
    text.update();
    EXPECT_EQ(12, text.textHeight);
    EXPECT_EQ(64, text.textWidth);
    show(text, 200, 100);

    EXPECT_EQ(RED, interfacePixel(200, 100));
    EXPECT_EQ(RED, interfacePixel(203, 102));
    EXPECT_EQ(BLUE, interfacePixel(200, 103));
    EXPECT_EQ(BLUE, interfacePixel(203, 105));
    EXPECT_EQ(NOTHING, interfacePixel(204, 102)); // the pixel between glyphs
    EXPECT_EQ(WHITE, interfacePixel(205, 102)); // B
    EXPECT_EQ(WHITE, interfacePixel(208, 105));
    EXPECT_EQ(NOTHING, interfacePixel(209, 102));
    EXPECT_EQ(RED, interfacePixel(200, 106)); // the second line
    EXPECT_EQ(BLUE, interfacePixel(203, 111));
    EXPECT_EQ(NOTHING, interfacePixel(205, 108));
    EXPECT_EQ(NOTHING, interfacePixel(199, 100));
    EXPECT_EQ(NOTHING, interfacePixel(200, 112));
    // The box itself is clear where no glyph is.
    EXPECT_EQ(NOTHING, boxPixel(text, 40, 20));
    EXPECT_EQ(NOTHING, boxPixel(text, 63, 31));
    EXPECT_EQ(RED, boxPixel(text, 0, 0));
}

TEST_F(TextGLTest, AlignmentPlacesTheLinesInTheBox)
{
    struct Case {
        int flags;
        int x; // where "A" (5 wide with its gap) starts in the 64 x 32 box
        int y;
    };
    const Case cases[] = {
        { Text::ALIGN_LEFT | Text::ALIGN_TOP, 0, 0 },
        { Text::ALIGN_CENTER | Text::ALIGN_TOP, 29, 0 },
        { Text::ALIGN_RIGHT | Text::ALIGN_TOP, 59, 0 },
        { Text::ALIGN_LEFT | Text::ALIGN_MIDDLE, 0, 13 },
        { Text::ALIGN_RIGHT | Text::ALIGN_BOTTOM, 59, 26 },
        { Text::ALIGN_TOP | Text::ALIGN_BOTTOM, 0, 0 }, // top wins; no horizontal bit: as left
        { Text::ALIGN_RIGHT | Text::ALIGN_CENTER | Text::ALIGN_MIDDLE | Text::ALIGN_BOTTOM, 29, 13 },
    };
    for (const Case& c : cases) {
        Text text;
        text.flags = c.flags | Text::NO_CLIP | Text::NO_LINE_LIMIT;
        ASSERT_TRUE(text.init(font, "A", 64, 32, -1, -1, -1));
        text.update();
        show(text, 300, 200);
        EXPECT_EQ(RED, interfacePixel(300 + c.x, 200 + c.y)) << c.flags;
        EXPECT_EQ(BLUE, interfacePixel(303 + c.x, 205 + c.y)) << c.flags;
        EXPECT_EQ(NOTHING, interfacePixel(299 + c.x, 202 + c.y)) << c.flags;
        EXPECT_EQ(NOTHING, interfacePixel(304 + c.x, 202 + c.y)) << c.flags;
        EXPECT_EQ(NOTHING, interfacePixel(301 + c.x, 199 + c.y)) << c.flags;
        EXPECT_EQ(NOTHING, interfacePixel(301 + c.x, 206 + c.y)) << c.flags;
        render->present();
    }
}

TEST_F(TextGLTest, EachByteIsAnUnsignedGlyphIndex)
{
    // Windows-1250: 0xB9 is the ogonek a, 0xFF the last byte; 0x01 is a
    // control byte and only moves the pen by a space.
    Text text(font,
        "\xB9\xFF\x01"
        "A",
        64, 32, -1, -1, -1);
    text.update();
    EXPECT_EQ(GREEN, boxPixel(text, 1, 1));
    EXPECT_EQ(YELLOW, boxPixel(text, 6, 1));
    EXPECT_EQ(NOTHING, boxPixel(text, 11, 1));
    EXPECT_EQ(RED, boxPixel(text, 13, 1));

    // Past the last glyph of a short font: the last glyph.
    Text few(shortFont, "!\"#A\xB9", 64, 32, -1, -1, -1);
    few.update();
    EXPECT_EQ(WHITE, boxPixel(few, 1, 1));
    for (int x : { 6, 11, 16, 21 })
        EXPECT_EQ(MAGENTA, boxPixel(few, x, 1)) << x;
    EXPECT_EQ(NOTHING, boxPixel(few, 25, 1));
}

TEST_F(TextGLTest, TheBoxIsRenderedAgainOnlyAfterAChange)
{
    Text text(font, "A", 32, 16, -1, -1, -1);
    text.update();
    ASSERT_EQ(RED, boxPixel(text, 1, 1));

    // Wipe the box behind its back: nothing draws it again until the text changes.
    const auto wipe = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, text.frameBuffer.fbo);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_FRAMEBUFFER, render->getState().target->fbo);
    };
    wipe();
    text.update();
    EXPECT_EQ(NOTHING, boxPixel(text, 1, 1));
    text.setText("A");
    text.flags = Text::ALIGN_RIGHT | Text::ALIGN_TOP;
    text.update();
    EXPECT_EQ(NOTHING, boxPixel(text, 1, 1));
    EXPECT_EQ(NOTHING, boxPixel(text, 28, 1));

    text.setText("AA");
    text.update();
    EXPECT_EQ(RED, boxPixel(text, 23, 1));
    EXPECT_EQ(RED, boxPixel(text, 28, 1));

    // init again with the same text: a new, empty buffer, and no layout.
    ASSERT_TRUE(text.init(font, "AA", 32, 16, -1, -1, -1));
    EXPECT_FALSE(text.dirty);
    text.update();
    EXPECT_EQ(NOTHING, boxPixel(text, 28, 1));
    // clear and init draw it again.
    text.clear();
    EXPECT_EQ(0u, text.frameBuffer.fbo);
    EXPECT_EQ(nullptr, text.font.sprite);
    EXPECT_EQ("AA", text.text);
    ASSERT_TRUE(text.init(font, "AA", 32, 16, -1, -1, -1));
    text.update();
    EXPECT_EQ(RED, boxPixel(text, 28, 1));
}

TEST_F(TextGLTest, ASpaceOfNoWidthGivesNoTabStops)
{
    // The tab width comes from the space width: four spaces of nothing.
    Text text(font,
        "A\tA \x01"
        "A",
        32, 16, -1, 0, -1);
    EXPECT_EQ(0, text.spaceWidth);
    EXPECT_EQ(0, text.tabWidth);
    text.update();
    ASSERT_EQ(1u, text.lines.size());
    EXPECT_EQ(15, text.lines.front().width);
    EXPECT_EQ(RED, boxPixel(text, 5, 1));
    EXPECT_EQ(RED, boxPixel(text, 10, 1));
}

TEST_F(TextGLTest, AFontThatCannotBeLoadedLeavesAnEmptyBox)
{
    Text text;
    {
        LogCapture cap(15);
        EXPECT_FALSE(text.init(dir.file("missing.xml"), "A", 32, 16, 6, 3, 12));
        EXPECT_TRUE(cap.has("ERR: SpriteManager.get: Nie udalo sie wczytac sprite \""
            + dir.file("missing.xml") + "\" z pliku XML"));
    }
    EXPECT_EQ(nullptr, text.font.sprite);
    EXPECT_EQ(0u, text.frameBuffer.fbo);
    text.update();
    ASSERT_EQ(1u, text.lines.size());
    EXPECT_EQ(0, text.lines.front().width);
    show(text, 10, 10);
    EXPECT_EQ(NOTHING, interfacePixel(11, 11));
}
