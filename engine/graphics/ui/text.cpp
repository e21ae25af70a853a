/*
 * Lays a byte string out into lines and draws it with a bitmap font into an off-screen frame
 * buffer, which draw then shows as one picture. setFont loads the sprite, and readGlyphs turns
 * each of its animations into a width and a frame. getAdvance is the one rule that every
 * measuring, wrapping, clipping and drawing pass uses to move the pen, so they all agree. setText
 * only marks the text dirty. update then runs doLayout, which fills the shared `lines` list
 * through split, trim, measure, wrap, clip and line-limit steps, and renderLines draws those
 * lines. With an empty glyph table every measurement is 0.
 */
#include "engine/graphics/ui/text.h"

#include "engine/math/camera.h"
#include "engine/render/render.h"

#include <algorithm>
#include <iterator>

namespace Engine::Graphics::UI {

namespace {

// Space, tab, line breaks and the other control bytes.
bool isBlank(unsigned char byte) { return byte <= 32; }

} // namespace

Text::Text() = default;

Text::Text(const std::string& fontFile, const std::string& s, int boxWidth, int boxHeight, int line,
    int space, int tab)
    : width(boxWidth)
    , height(boxHeight)
    , lineHeight(line)
    , spaceWidth(space)
    , tabWidth(tab)
{
    // The font is read after the metrics are stored so that negative metrics can be replaced by
    // the font's own.
    setFont(fontFile);
    setText(s);
    // A box that cannot be made shows nothing; init reports it.
    createFrameBuffer();
}

Text::~Text() { clear(); }

bool Text::init(const std::string& fontFile, const std::string& s, int boxWidth, int boxHeight, int line,
    int space, int tab)
{
    width = boxWidth;
    height = boxHeight;
    lineHeight = line;
    spaceWidth = space;
    tabWidth = tab;
    setFont(fontFile);
    setText(s);
    // Without a sprite no frame buffer is made, and any negative metric that was given stays
    // negative.
    if (!font.sprite)
        return false;
    return createFrameBuffer();
}

void Text::setFont(const std::string& file)
{
    font = SpriteInstance(file);
    // This runs even when the sprite is missing, so an unusable font leaves the glyph table empty.
    readGlyphs();
    if (!font.sprite)
        return;
    // The space glyph gives the metrics the owner left to the font.
    int spaceW = 0;
    int spaceH = 0;
    if (!font.sprite->animations.empty()) {
        // Animation 0 is the glyph of byte 32, the space.
        const AnimationDirection& down = font.sprite->animations[0]->getDirection(Direction::DOWN);
        if (!down.frames.empty() && down.frames[0].image) {
            spaceW = down.frames[0].image->getWidth();
            spaceH = down.frames[0].image->getHeight();
        }
    }
    if (lineHeight < 0)
        lineHeight = spaceH;
    if (spaceWidth < 0)
        spaceWidth = spaceW;
    // Example: a 6-pixel space gives tab stops every 24 pixels.
    if (tabWidth < 0)
        tabWidth = 4 * spaceWidth;
}

void Text::readGlyphs()
{
    glyphs.clear();
    if (!font.sprite)
        return;
    glyphs.reserve(font.sprite->animations.size());
    for (const Animation* animation : font.sprite->animations) {
        Glyph glyph;
        // -1 marks a glyph without a picture; getAdvance gives it spaceWidth instead.
        glyph.width = -1;
        const AnimationDirection& down = animation->getDirection(Direction::DOWN);
        if (!down.frames.empty() && down.frames[0].image) {
            glyph.frame = &down.frames[0];
            glyph.width = down.frames[0].image->getWidth();
        }
        // Every animation gets an entry, even one without a picture, so index i stays the glyph of
        // byte 32 + i.
        glyphs.push_back(glyph);
    }
}

void Text::setGlyphWidths(const std::vector<int>& widths)
{
    glyphs.clear();
    for (int w : widths) {
        Glyph glyph;
        // Negative widths become 0, so these glyphs never fall back to spaceWidth, and their null
        // frame keeps renderLines from drawing them.
        glyph.width = std::max(w, 0);
        glyphs.push_back(glyph);
    }
}

void Text::setText(const std::string& s)
{
    // An unchanged text leaves `dirty` as it is, so nothing is laid out or rendered again.
    if (s == text)
        return;
    text = s;
    dirty = true;
}

void Text::appendText(const std::string& s) { setText(text + s); }

void Text::update()
{
    if (!dirty)
        return;
    dirty = false;
    // Layout must come first: renderLines reads the lines, their widths and textHeight that
    // doLayout leaves.
    doLayout();
    renderLines();
}

void Text::draw(const Engine::Math::Orientation& at)
{
    Engine::Render::Render::getInstance()->drawFrameBuffer(at, frameBuffer);
}

bool Text::createFrameBuffer() { return frameBuffer.init(width, height, Engine::Render::FrameBuffer::COLOR); }

void Text::clear()
{
    dirty = true;
    frameBuffer.free();
    glyphs.clear();
    font.setSprite(nullptr);
}

const Text::Glyph& Text::glyphOf(int byte) const
{
    // Bytes below 32 wrap to a huge index and take the last glyph, as do bytes past the font.
    // Callers must make sure glyphs is not empty. Example: byte 33 is index 1; byte 200 in a
    // 96-glyph font gets the last glyph.
    const size_t index = static_cast<size_t>(byte - 32);
    return index < glyphs.size() ? glyphs[index] : glyphs.back();
}

int Text::getAdvance(int byte, int x) const
{
    if (glyphs.empty())
        return 0;
    const unsigned char b = static_cast<unsigned char>(byte);
    if (b == '\n')
        return 0;
    // Returning -x brings the pen back to 0.
    if (b == '\r')
        return -x;
    if (b == '\t') {
        // Without tab stops (a font whose space is 0 wide gives none) a tab
        // is as wide as a space.
        if (tabWidth <= 0)
            return spaceWidth;
        // The pen goes to the next multiple of tabWidth strictly past x. Example: tabWidth 24 at x
        // 30 gives 48 - 30 = 18; at x 48 it gives a whole 24.
        return tabWidth * (x / tabWidth + 1) - x;
    }
    if (b > 32) {
        // A glyph without a picture takes the room of a space.
        const Glyph& glyph = glyphOf(b);
        return glyph.width >= 0 ? glyph.width + 1 : spaceWidth;
    }
    return spaceWidth;
}

int Text::getWordWidth(int start, int count) const
{
    const int size = static_cast<int>(text.size());
    if (count <= 0 || glyphs.empty() || start < 0 || start >= size)
        return 0;
    const int end = std::min(size, start + count);
    int sum = 0;
    for (int i = start; i < end; ++i) {
        const unsigned char b = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
        if (isBlank(b))
            break;
        // A pen of 0 suffices here because no blank, and so no tab or carriage return, is
        // measured.
        sum += getAdvance(b, 0);
    }
    return sum;
}

int Text::getLineWidth(int start, int count) const
{
    const int size = static_cast<int>(text.size());
    if (count <= 0 || glyphs.empty() || start < 0 || start >= size)
        return 0;
    const int end = std::min(size, start + count);
    int pen = 0;
    int widest = 0;
    for (int i = start; i < end; ++i) {
        const unsigned char b = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
        if (b == '\n')
            break;
        // A carriage return moves the pen back, so the width is the furthest the pen reached, not
        // where it ends.
        pen += getAdvance(b, pen);
        widest = std::max(widest, pen);
    }
    return widest;
}

void Text::trimLines()
{
    for (TextLine& line : lines) {
        int start = line.start;
        int end = line.start + line.length;
        // Leading blanks are kept for left alignment, where they indent, and trailing blanks are
        // kept for right alignment.
        if (flags & (ALIGN_CENTER | ALIGN_RIGHT)) {
            while (start < end && isBlank(static_cast<unsigned char>(text[static_cast<size_t>(start)])))
                ++start;
        }
        if (flags & (ALIGN_LEFT | ALIGN_CENTER)) {
            // At least one byte stays, so a line made only of blanks keeps one of them.
            while (end > start + 1 && isBlank(static_cast<unsigned char>(text[static_cast<size_t>(end - 1)])))
                --end;
        }
        line.start = start;
        line.length = end - start;
    }
}

void Text::measureLines()
{
    for (TextLine& line : lines)
        line.width = getLineWidth(line.start, line.length);
}

void Text::measureBox()
{
    textHeight = static_cast<int>(lines.size()) * lineHeight;
    textWidth = width;
    // Only left-aligned text may report more than the box width (under NO_CLIP); centred and
    // right-aligned text reports the box width.
    if (flags & ALIGN_LEFT) {
        for (const TextLine& line : lines)
            textWidth = std::max(textWidth, line.width);
    }
}

void Text::wrapLines()
{
    // Lines split off are inserted right after their line and so visited next.
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        const int start = it->start;
        const int end = it->start + it->length;
        int pen = 0;
        for (int i = start; i < end; ++i) {
            const unsigned char b = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
            pen += getAdvance(b, pen);
            if (!isBlank(b))
                continue;
            // Example: width 100, a pen of 60 after "Hello " and a next word 50 wide give 110 >
            // 100, so the line ends before this blank.
            const int need = pen + getWordWidth(i + 1, end - i - 1);
            if (need <= width)
                continue;
            // A word with no blank before it is never split here; clipping may cut it.
            it->length = i - start;
            int next = i + 1;
            while (next < end && isBlank(static_cast<unsigned char>(text[static_cast<size_t>(next)])))
                ++next;
            // Its width is 0 until it is measured again; when only blanks follow, the new line is
            // empty.
            lines.insert(std::next(it), TextLine { next, end - next, 0 });
            break;
        }
    }
}

void Text::clipLines()
{
    for (TextLine& line : lines) {
        int pen = 0;
        const int end = line.start + line.length;
        for (int i = line.start; i < end; ++i) {
            const int advance = getAdvance(static_cast<unsigned char>(text[static_cast<size_t>(i)]), pen);
            // The byte that would cross the right edge and every byte after it are dropped.
            // Example: width 20, pen 15 and advance 7 stop the line before that byte.
            if (pen + advance > width) {
                line.length = i - line.start;
                break;
            }
            pen += advance;
        }
    }
}

void Text::doLayout()
{
    // Lines end at a line feed or a carriage return and line feed; the last
    // one runs to the end of the text, so there is always one.
    lines.clear();
    const int size = static_cast<int>(text.size());
    int start = 0;
    for (int i = 0; i < size; ++i) {
        if (text[static_cast<size_t>(i)] != '\n')
            continue;
        int end = i;
        // A carriage return just before the line feed belongs to the break; other carriage returns
        // stay and move the pen back.
        if (end > start && text[static_cast<size_t>(end - 1)] == '\r')
            --end;
        lines.push_back(TextLine { start, end - start, 0 });
        start = i + 1;
    }
    lines.push_back(TextLine { start, size - start, 0 });

    trimLines();
    measureLines();
    if (flags & WORD_WRAP)
        wrapLines();
    if (!(flags & NO_CLIP))
        clipLines();
    measureBox();
    if (!(flags & NO_LINE_LIMIT) && textHeight > height) {
        // Only whole lines that fit are kept. Example: height 50 and lineHeight 16 keep 3 lines; a
        // lineHeight of 0 or less keeps none.
        int keep = lineHeight > 0 ? height / lineHeight : 0;
        keep = std::max(keep, 0);
        if (static_cast<size_t>(keep) < lines.size())
            lines.resize(static_cast<size_t>(keep));
        textHeight = static_cast<int>(lines.size()) * lineHeight;
    }
    // The second pass trims blanks left at the ends of split lines and measures the lines that
    // wrapping inserted with width 0. It runs when wrapping, or when neither NO_CLIP nor
    // NO_LINE_LIMIT is set.
    if ((flags & WORD_WRAP) || !(flags & (NO_CLIP | NO_LINE_LIMIT))) {
        trimLines();
        measureLines();
        measureBox();
    }
}

void Text::renderLines()
{
    if (frameBuffer.fbo == 0)
        return;
    using Engine::Render::Render;
    Render* render = Render::getInstance();

    // The box is drawn with y upwards from its bottom edge, so the buffer's
    // first row holds the top line and drawFrameBuffer shows it upright.
    int penY = height;
    // penY is the top of the first line. Example: height 100 and textHeight 40 start top alignment
    // at 100, middle at 70 and bottom at 40, so that the last line ends at 0.
    if (flags & ALIGN_TOP)
        penY = height;
    else if (flags & ALIGN_MIDDLE)
        penY = height - (height - textHeight) / 2;
    else if (flags & ALIGN_BOTTOM)
        penY = textHeight;

    Camera camera;
    camera.setScreen(static_cast<float>(width), static_cast<float>(height));
    // State is saved here and restored by popState, so the caller's target, camera and colour come
    // back.
    render->pushState();
    render->setTarget(&frameBuffer, true);
    render->applyCamera(camera);
    render->setColor(Vec4(1.0f, 1.0f, 1.0f, alpha));

    // Each glyph is its image with its top left corner on the pen; the
    // renderer batches the glyphs of a box into one draw.
    Engine::Math::Orientation at(
        Vec4(0.0f, 0.0f, 0.0f), Vec4(1.0f, 0.0f, 0.0f), Vec4(0.0f, 1.0f, 0.0f), Vec4(1.0f, 1.0f, 1.0f));
    for (const TextLine& line : lines) {
        int penX = 0;
        if (flags & ALIGN_LEFT)
            penX = 0;
        else if (flags & ALIGN_CENTER)
            penX = (width - line.width) / 2;
        else if (flags & ALIGN_RIGHT)
            penX = width - line.width;
        const int end = line.start + line.length;
        for (int i = line.start; i < end; ++i) {
            const unsigned char b = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
            if (!glyphs.empty() && b > 32) {
                const SpriteFrame* frame = glyphOf(b).frame;
                if (frame && frame->image) {
                    at.position = Vec4(static_cast<float>(penX), static_cast<float>(penY), 0.0f);
                    render->drawImage(at, frame->image);
                }
            }
            // The pen moves by the same rule used for measuring, so drawn lines match their
            // measured widths.
            penX += getAdvance(b, penX);
        }
        penY -= lineHeight;
    }
    render->popState();
}

} // namespace Engine::Graphics::UI
