// Engine::Graphics::UI::Text: a box of text drawn with a bitmap font.
//
// The font is a sprite whose animation i is the glyph of byte 32 + i, drawn
// from the first frame of its direction "down"; bytes past the last
// animation use the last one, and the bytes up to 32 (space, tab, line
// breaks, the other control bytes) draw nothing. Texts are Windows-1250
// bytes, read as unsigned. A glyph advances the pen by its picture's width
// plus 1 pixel; a space or control byte by `spaceWidth`, a tab to the next
// stop of `tabWidth`, a carriage return back to the line's start.
//
// update() lays the text out into lines (line breaks, tabs, word wrap,
// clipping, alignment by `flags`) and renders the glyphs into the box's own
// frame buffer, only when the text changed (setText) or the box was
// cleared; draw() then puts the whole box on screen as one quad. The glyphs
// are drawn with the current program, tinted white at `alpha`, from the
// quads the font sprite already holds (no vertex upload per glyph); the
// frames' anchors play no part. Where no glyph was drawn the box stays
// transparent.
//
// Calling order: construct (or default-construct and init), setText,
// update, then draw every frame; update again after each change. Owners may
// change `flags` before the next layout and read `textWidth` and
// `textHeight` after update. Needs the renderer (engine/render/render.h)
// started for init, update, draw and clear; measuring and laying out need
// no GL.
#pragma once

#include "engine/graphics/spriteinstance.h"
#include "engine/math/orientation.h"
#include "engine/render/framebuffer.h"

#include <list>
#include <string>
#include <vector>

namespace Engine::Graphics::UI {

// One laid-out line: `length` bytes of the text from `start`, `width`
// pixels wide.
struct TextLine {
    int start = 0;
    int length = 0;
    int width = 0;
};

class Text {
public:
    enum Flags {
        ALIGN_LEFT = 0x1,
        ALIGN_CENTER = 0x2,
        ALIGN_RIGHT = 0x4,
        ALIGN_TOP = 0x8,
        ALIGN_MIDDLE = 0x10,
        ALIGN_BOTTOM = 0x20,
        WORD_WRAP = 0x40,
        NO_CLIP = 0x100,
        NO_LINE_LIMIT = 0x200,
    };
    static constexpr int DEFAULT_FLAGS = ALIGN_LEFT | ALIGN_TOP | WORD_WRAP | NO_CLIP | NO_LINE_LIMIT;

    // Empty: no font, no frame buffer, box and metrics 0.
    Text();
    // Sets the box and metrics (negative metrics come from the font), the
    // font and the text, and makes the frame buffer; see init.
    Text(const std::string& font, const std::string& text, int width, int height, int lineHeight,
        int spaceWidth, int tabWidth);
    virtual ~Text();
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    // As the constructor; false when the font has no sprite or the frame
    // buffer cannot be made (an existing one is replaced, empty). Leaves
    // `dirty` alone: a text that did not change is not rendered again.
    bool init(const std::string& font, const std::string& text, int width, int height, int lineHeight,
        int spaceWidth, int tabWidth);
    // Takes the font sprite of that file; negative metrics become the
    // font's: line height and space width of the space glyph, tab width four
    // spaces.
    void setFont(const std::string& file);
    // Marks the text for layout unless it is the same.
    void setText(const std::string& s);
    void appendText(const std::string& s);
    // Lays out and renders when the text changed.
    void update();
    // The box as one quad, hanging from the orientation's position.
    void draw(const Engine::Math::Orientation& at);
    bool createFrameBuffer();
    // Frees the frame buffer and lets the font go; the text stays. A
    // cleared text needs init again.
    void clear();

    // Measuring. The pen's move for one byte at pen position x.
    int getAdvance(int byte, int x) const;
    // Glyph advances from start up to the first blank (any byte up to 32)
    // or count bytes; 0 when the first byte is blank.
    int getWordWidth(int start, int count) const;
    // The widest pen position over count bytes from start, up to a line feed.
    int getLineWidth(int start, int count) const;
    // Splits, trims, wraps, clips and limits the lines by `flags`.
    void doLayout();

    // For tests and tools: measure with glyphs of these widths (index i is
    // byte 32 + i) that draw nothing, in place of a font's.
    void setGlyphWidths(const std::vector<int>& widths);

    bool dirty = true;
    int width = 0;
    int height = 0;
    int textWidth = 0;
    int textHeight = 0;
    int lineHeight = 0;
    int spaceWidth = 0;
    int tabWidth = 0;
    float alpha = 1.0f;
    std::string text;
    std::list<TextLine> lines;
    int flags = DEFAULT_FLAGS;
    SpriteInstance font;
    Engine::Render::FrameBuffer frameBuffer;

private:
    // What measuring and drawing need of one glyph, by byte - 32.
    struct Glyph {
        int width = 0;
        const SpriteFrame* frame = nullptr; // null: nothing to draw
    };

    // The glyph of a byte from 33 to 255 (the last one past the end).
    const Glyph& glyphOf(int byte) const;
    void readGlyphs();
    void trimLines();
    void wrapLines();
    void clipLines();
    // Every line's width; the block's textHeight and textWidth.
    void measureLines();
    void measureBox();
    void renderLines();

    std::vector<Glyph> glyphs;
};

} // namespace Engine::Graphics::UI
