// Button: a clickable picture or caption with an optional tooltip.
//
// A click anywhere inside the button (edges included) is taken, also when
// the button is disabled, so the state plays its click sound; only an
// enabled button shows itself pressed and ORs its id into its owner's
// action word. Clicks and hovering set the button's marks (Panel), which
// stay until a later step forgets them; draw() tints it by them (disabled
// grey, pressed green, hovered lighter), draws the look and the label, sets
// the tint back to white and draws the tooltip of a hovered button at the
// mouse, kept inside the screen and right of the 128 pixels of the play
// state's side bar. A widget drawn later lies over the tooltip.
//
// Made by a state and placed into its window with Panel::addChild, which
// owns it from then on (Panel::clear deletes it); the state keeps a plain
// pointer to the buttons it reads and changes their enabled flag or label
// flags. The action word belongs to the state and must outlive the button.
//
// The look's size is read at construction; the label and tooltip are
// Engine::Graphics::UI::Text boxes of the font "font/dejavu.xml", so the
// constructors with a caption, setTooltip, update and draw need the renderer
// started. The look-only constructor with an empty look, onClick and onHover
// need no GL.
#pragma once

#include "engine/graphics/spriteinstance.h"
#include "engine/graphics/ui/text.h"
#include "game/ui/panel.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Game::UI {

class Button : public Panel {
public:
    // Tints of draw(), RGBA.
    static constexpr Vec4 TINT_PRESSED { 0.5f, 1.0f, 0.5f, 1.0f };
    static constexpr Vec4 TINT_HOVERED_LOOK { 0.95f, 1.0f, 0.95f, 1.0f };
    static constexpr Vec4 TINT_HOVERED_LABEL { 0.75f, 1.0f, 0.75f, 1.0f };
    // The tooltip never opens left of this x: the side bar's width.
    static constexpr int TOOLTIP_MIN_X = 128;
    // The tooltip's text starts this far into its background, and its box is
    // twice that smaller than the background.
    static constexpr int TOOLTIP_MARGIN = 8;
    static constexpr const char* TOOLTIP_BACKGROUND = "sprite/gui_hover_bg.xml";

    // A picture: the size of the look's current frame (0 x 0 without a
    // sprite), no label.
    Button(const Engine::Graphics::SpriteInstance& look, uint32_t* flags, uint32_t id);
    // A picture with a caption centred on it, laid out at once.
    Button(
        const Engine::Graphics::SpriteInstance& look, const std::string& label, uint32_t* flags, uint32_t id);
    // A caption centred in a box of width x height, laid out at once; no look.
    Button(int width, int height, const std::string& label, uint32_t* flags, uint32_t id);
    ~Button() override;

    // Lays the label out when it has a text.
    void update(float dt) override;
    // Tint, look, label, white tint, tooltip; the marks stay as they are.
    void draw(float alpha) override;
    // Inside: true; when enabled, pressed and *flags |= id.
    bool onClick(const Point& p) override;
    // Inside: hovered (also when disabled), hoverPoint = p, true.
    bool onHover(const Point& p) override;

    // Builds the tooltip anew: the background "sprite/gui_hover_bg.xml" and
    // the text in a box 16 pixels smaller, laid out at once. Without that
    // sprite the button shows no tooltip.
    void setTooltip(const std::string& text);

    // The tint draw() sets for these states, in this priority: disabled,
    // pressed, hovered (lighter with a look than without). None for an
    // enabled button at rest: the tint stays as it is (white, since every
    // widget restores it after drawing).
    static std::optional<Vec4> tintFor(bool enabled, bool pressed, bool hovered, bool hasLook);
    // Where a tooltip of bw x bh for the mouse at `hover` opens on a screen
    // of screenWidth x screenHeight: at the mouse, not left of x 128 nor
    // above y 0, then pushed back inside at the right and bottom edges (the
    // last limits applied win). z and w are 0.
    static Point placeTooltip(const Point& hover, int screenWidth, int screenHeight, int bw, int bh);

    Engine::Graphics::SpriteInstance look; // empty for caption buttons
    Engine::Graphics::UI::Text label; // may be empty
    uint32_t* flags = nullptr; // the owner's action word, or null
    uint32_t id = 0; // the bits a click sets
    Engine::Graphics::SpriteInstance tooltipBackground; // empty until setTooltip
    Engine::Graphics::UI::Text tooltip;
    Point hoverPoint; // the last point given to onHover
};

} // namespace Game::UI
