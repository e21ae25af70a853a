/*
 * Implements the switch: onClick flips `checked` and onHover marks it, both only while enabled.
 * draw picks a tint from those flags, draws the optional look and the label, then restores white.
 */
#include "game/ui/checkbutton.h"

#include "engine/render/render.h"

using Engine::Render::Render;

namespace Game::UI {

CheckButton::CheckButton(int width, int height, const std::string& caption, bool isChecked)
    : Panel(width, height)
    , checked(isChecked)
{
    initCentredText(label, caption, width, height);
    label.update();
}

CheckButton::~CheckButton() = default;

void CheckButton::update(float) { }

// A checked switch that is disabled draws grey, because disabled is tested first.
std::optional<Vec4> CheckButton::tintFor(bool isEnabled, bool isChecked, bool isHovered)
{
    if (!isEnabled)
        return TINT_DISABLED;
    if (isChecked)
        return TINT_CHECKED;
    if (isHovered)
        return TINT_HOVERED;
    return std::nullopt;
}

void CheckButton::draw(float)
{
    Render* render = Render::getInstance();
    if (const std::optional<Vec4> tint = tintFor(enabled, checked, hovered))
        render->setColor(*tint);
    const Engine::Math::Orientation at = screenAt(position.x, position.y);
    if (look.sprite)
        render->drawSprite(at, look);
    if (!label.text.empty())
        label.draw(at);
    render->setColor(TINT_WHITE);
}

bool CheckButton::onClick(const Point& p)
{
    if (!contains(p))
        return false;
    // A disabled switch still takes the click, so it returns true without flipping.
    if (enabled)
        checked = !checked;
    return true;
}

bool CheckButton::onHover(const Point& p)
{
    if (!contains(p))
        return false;
    // Unlike Button, a disabled switch is not marked hovered, though it still takes the hover.
    if (enabled)
        hovered = true;
    return true;
}

} // namespace Game::UI
