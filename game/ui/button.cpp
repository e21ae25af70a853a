/*
 * Implements the button: construction sizes it from its look or from given numbers and lays out
 * any caption at once, onClick and onHover set the marks and the owner's bits, and draw turns
 * those marks into a tint, then draws the look, the label and, for a hovered button, the tooltip.
 * tintFor and placeTooltip are pure helpers that draw relies on. setTooltip must run before a
 * tooltip can show.
 */
#include "game/ui/button.h"

#include "engine/render/render.h"

#include <algorithm>

using Engine::Graphics::SpriteInstance;
using Engine::Render::Render;

namespace Game::UI {

// frameSize is called once per dimension; without a sprite the button is 0 x 0 and contains only
// its own corner point.
Button::Button(const SpriteInstance& lookInstance, uint32_t* flagWord, uint32_t bit)
    : Panel(frameSize(lookInstance).width, frameSize(lookInstance).height)
    , look(lookInstance)
    , flags(flagWord)
    , id(bit)
{
}

Button::Button(
    const SpriteInstance& lookInstance, const std::string& caption, uint32_t* flagWord, uint32_t bit)
    : Button(lookInstance, flagWord, bit)
{
    // The caption is centred in the look's size, so a look without an image gives it a 0 x 0 box.
    initCentredText(label, caption, size.width, size.height);
    label.update();
}

Button::Button(int width, int height, const std::string& caption, uint32_t* flagWord, uint32_t bit)
    : Panel(width, height)
    , flags(flagWord)
    , id(bit)
{
    initCentredText(label, caption, size.width, size.height);
    label.update();
}

Button::~Button() = default;

void Button::update(float)
{
    if (!label.text.empty())
        label.update();
}

// The order decides overlapping states: a disabled button that is also pressed and hovered comes
// out grey.
std::optional<Vec4> Button::tintFor(bool isEnabled, bool isPressed, bool isHovered, bool hasLook)
{
    if (!isEnabled)
        return TINT_DISABLED;
    if (isPressed)
        return TINT_PRESSED;
    if (isHovered)
        return hasLook ? TINT_HOVERED_LOOK : TINT_HOVERED_LABEL;
    return std::nullopt;
}

Point Button::placeTooltip(const Point& hover, int screenWidth, int screenHeight, int bw, int bh)
{
    Point place;
    // Example: screen 800 wide, box 200, mouse at x 700 gives min(max(700, 128), 600) = 600; at x
    // 50 it gives 128. When screenWidth - bw is below 128, the min wins and the tooltip opens left
    // of the side bar.
    place.x = std::min(std::max(hover.x, TOOLTIP_MIN_X), screenWidth - bw);
    place.y = std::min(std::max(hover.y, 0), screenHeight - bh);
    return place;
}

void Button::draw(float)
{
    Render* render = Render::getInstance();
    // An enabled button at rest sets no colour and draws in whatever tint is current.
    if (const std::optional<Vec4> tint = tintFor(enabled, pressed, hovered, look.sprite != nullptr))
        render->setColor(*tint);
    const Engine::Math::Orientation at = screenAt(position.x, position.y);
    if (look.sprite)
        render->drawSprite(at, look);
    if (!label.text.empty())
        label.draw(at);
    // White is restored before the tooltip, so the tooltip is never tinted.
    render->setColor(TINT_WHITE);

    if (hovered && tooltipBackground.sprite) {
        const Size box = frameSize(tooltipBackground);
        const Point place = placeTooltip(
            hoverPoint, render->getScreenWidth(), render->getScreenHeight(), box.width, box.height);
        render->drawSprite(screenAt(place.x, place.y), tooltipBackground);
        tooltip.draw(screenAt(place.x + TOOLTIP_MARGIN, place.y + TOOLTIP_MARGIN));
    }
}

bool Button::onClick(const Point& p)
{
    if (!contains(p))
        return false;
    if (enabled) {
        pressed = true;
        // With a null word the click still counts and marks the button pressed; only no bits are
        // set.
        if (flags)
            *flags |= id;
    }
    return true;
}

bool Button::onHover(const Point& p)
{
    if (!contains(p))
        return false;
    hovered = true;
    hoverPoint = p;
    return true;
}

void Button::setTooltip(const std::string& text)
{
    // Each call replaces the earlier background and text.
    tooltipBackground = SpriteInstance(TOOLTIP_BACKGROUND);
    if (!tooltipBackground.sprite)
        return;
    const Size box = frameSize(tooltipBackground);
    tooltip.init(FONT, "", box.width - 2 * TOOLTIP_MARGIN, box.height - 2 * TOOLTIP_MARGIN, -1, -1, -1);
    tooltip.setText(text);
    tooltip.update();
}

} // namespace Game::UI
