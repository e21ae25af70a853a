/*
 * Implements the widget tree. update and draw visit every child in order, while onClick and
 * onHover stop at the first child that takes the event. clear recursively deletes the tree. walk
 * moves a single keyboard focus through the selectable panels, descending depth first through
 * step, which calls a child's virtual selectNext or selectPrevious. forgetMarks resets the input
 * marks of the whole tree, and the static helpers serve the widgets' drawing.
 */
#include "game/ui/panel.h"

#include "engine/debug/log.h"

namespace Game::UI {

Panel::Panel(int width, int height)
    : size { width, height }
{
}

Panel::~Panel() = default;

void Panel::update(float dt)
{
    for (Panel* child : children)
        child->update(dt);
}

void Panel::draw(float alpha)
{
    for (Panel* child : children)
        child->draw(alpha);
}

void Panel::clear()
{
    // A child that has children of its own is cleared before it goes, as
    // every panel must be.
    for (Panel* child : children) {
        child->clear();
        delete child;
    }
    // Emptying the list leaves no pointers to deleted children.
    children.clear();
}

bool Panel::onClick(const Point& p)
{
    if (!contains(p))
        return false;
    for (Panel* child : children) {
        if (child->onClick(p))
            return true;
    }
    return false;
}

bool Panel::onHover(const Point& p)
{
    // Only the children's own rectangles decide, so a child placed outside this panel still gets
    // the hover.
    for (Panel* child : children) {
        if (child->onHover(p))
            return true;
    }
    return false;
}

Panel* Panel::addChild(Panel* child, const Point& at, bool isSelectable)
{
    // Overwrites all four ints of the position. A child added twice would be listed and deleted
    // twice.
    child->position = at;
    child->selectable = isSelectable;
    children.push_back(child);
    return child;
}

bool Panel::contains(const Point& p) const
{
    // Example: a panel at (10, 10) sized 20 x 5 contains (30, 15). It covers 21 columns and 6
    // rows.
    return position.x <= p.x && p.x <= position.x + size.width && position.y <= p.y
        && p.y <= position.y + size.height;
}

bool Panel::hasSelection() const
{
    for (const Panel* child : children) {
        // Searches the whole subtree, so it costs the size of that subtree on each call.
        if (child->selected || child->hasSelection())
            return true;
    }
    return false;
}

bool Panel::selectNext() { return walk(true); }

bool Panel::selectPrevious() { return walk(false); }

bool Panel::step(Panel* child, bool forward)
{
    return forward ? child->selectNext() : child->selectPrevious();
}

bool Panel::walk(bool forward)
{
    // Example: forward over children A and B, with nothing selected and this panel not selectable.
    // A is stepped first; if A and its subtree offer no stop, B is stepped.
    const int count = static_cast<int>(children.size());
    // The children in the walk's order: index i of the walk is child at(i).
    auto at = [&](int i) { return children[static_cast<size_t>(forward ? i : count - 1 - i)]; };

    if (selected) {
        // The focus moves from this panel into its first stop.
        selected = false;
        for (int i = 0; i < count; ++i) {
            if (step(at(i), forward))
                return true;
        }
        return false;
    }
    if (hasSelection()) {
        // The focus lies inside: move it on from the child that holds it,
        // then through the children after that one.
        int k = 0;
        // Since hasSelection was true, some child holds the focus, so k stops before count.
        while (k < count && !at(k)->selected && !at(k)->hasSelection())
            ++k;
        if (step(at(k), forward))
            return true;
        for (int i = k + 1; i < count; ++i) {
            if (step(at(i), forward))
                return true;
        }
        if (selectable) {
            selected = true;
            return true;
        }
        return false;
    }
    // With nothing selected, a selectable panel is its own first stop, before any of its children.
    if (selectable) {
        selected = true;
        return true;
    }
    for (int i = 0; i < count; ++i) {
        if (step(at(i), forward))
            return true;
    }
    return false;
}

void Panel::dump(int depth) const
{
    // %*s pads ">" to depth * 4 columns; at depth 2 it is right-aligned in 8.
    Log::debug(LOG_HERE, "%*s %p [%4d %4d][enabled %d][selected %d/%d]", depth * 4, ">",
        static_cast<const void*>(this), position.x, position.y, enabled, selected, selectable);
    for (const Panel* child : children)
        child->dump(depth + 1);
}

void Panel::forgetMarks(bool clicksToo)
{
    // Hover marks are always dropped; click marks only when asked.
    hovered = false;
    if (clicksToo)
        pressed = false;
    for (Panel* child : children)
        child->forgetMarks(clicksToo);
}

Engine::Math::Orientation Panel::screenAt(int x, int y)
{
    // Starts from SCREEN and replaces only the position, with z and w set to 0.
    Engine::Math::Orientation at = Engine::Math::Orientation::SCREEN;
    at.position = Vec4(static_cast<float>(x), static_cast<float>(y), 0.0f, 0.0f);
    return at;
}

Size Panel::frameSize(const Engine::Graphics::SpriteInstance& instance)
{
    // Both pointers are checked before the image is read.
    if (!instance.frame || !instance.frame->image)
        return Size {};
    return Size { instance.frame->image->getWidth(), instance.frame->image->getHeight() };
}

void Panel::initCentredText(
    Engine::Graphics::UI::Text& text, const std::string& caption, int width, int height)
{
    using Engine::Graphics::UI::Text;
    // The mask clears all six alignment bits, so only centre and middle remain set, and every
    // other flag Text::init chose is kept.
    constexpr int alignment = Text::ALIGN_LEFT | Text::ALIGN_CENTER | Text::ALIGN_RIGHT | Text::ALIGN_TOP
        | Text::ALIGN_MIDDLE | Text::ALIGN_BOTTOM;
    text.init(FONT, caption, width, height, -1, -1, -1);
    text.flags = (text.flags & ~alignment) | Text::ALIGN_CENTER | Text::ALIGN_MIDDLE;
}

} // namespace Game::UI
