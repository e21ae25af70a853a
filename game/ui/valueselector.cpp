#include "game/ui/valueselector.h"

#include "engine/render/render.h"
#include "game/ui/button.h"

#include <algorithm>

using Engine::Render::Render;

namespace Game::UI {

ValueSelector::ValueSelector(
    int width, int height, const std::string& caption, int low, int high, int initial)
    : Panel(width, height)
    , label(caption)
    , value(initial)
    , minimum(low)
    , maximum(high)
    , shownValue(initial - 1)
{
    initCentredText(text, "", width, height);
    minus = static_cast<Button*>(addChild(new Button(height, height, "[-]", nullptr, 0), Point {}, true));
    plus = static_cast<Button*>(addChild(new Button(height, height, "[+]", nullptr, 0), Point {}, true));
}

ValueSelector::~ValueSelector() { Panel::clear(); }

void ValueSelector::clear()
{
    Panel::clear();
    minus = nullptr;
    plus = nullptr;
}

int ValueSelector::stepValue(int from, int step, int low, int high)
{
    // Both bounds on every step: a value that started outside them is
    // brought back by its first step.
    return std::max(low, std::min(high, from + step));
}

int ValueSelector::minusX(int x, int w, int tw, int minusWidth)
{
    // A panel's right edge is its own (Panel::contains): the button's last
    // column is the one before the text's first.
    return x + (w - tw) / 2 - minusWidth - 1;
}

int ValueSelector::plusX(int x, int w, int tw) { return x + (w - tw) / 2 + tw; }

int ValueSelector::shownTextWidth() const
{
    int widest = 0;
    for (const Engine::Graphics::UI::TextLine& line : text.lines)
        widest = std::max(widest, line.width);
    return widest;
}

void ValueSelector::update(float)
{
    if (value != shownValue) {
        shownValue = value;
        text.setText(label + ": " + std::to_string(value));
        text.update();
    }
    if (!minus || !plus)
        return;
    // The centred box's own textWidth is the box width; the buttons go
    // beside the text itself.
    const int tw = shownTextWidth();
    minus->position
        = Point { minusX(position.x, size.width, tw, minus->size.width), position.y, position.z, position.w };
    plus->position = Point { plusX(position.x, size.width, tw), position.y, position.z, position.w };
}

void ValueSelector::draw(float alpha)
{
    Render* render = Render::getInstance();
    if (!enabled)
        render->setColor(TINT_DISABLED);
    if (!text.text.empty())
        text.draw(screenAt(position.x, position.y));
    Panel::draw(alpha);
    render->setColor(TINT_WHITE);
}

bool ValueSelector::onClick(const Point& p)
{
    if (!contains(p))
        return false;
    if (!enabled || !minus || !plus)
        return true;
    if (minus->onClick(p))
        value = stepValue(value, -1, minimum, maximum);
    else if (plus->onClick(p))
        value = stepValue(value, +1, minimum, maximum);
    return true;
}

} // namespace Game::UI
