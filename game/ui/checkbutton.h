// CheckButton: a labelled on/off switch of the menus (the rule switches, the
// sound and music switches).
//
// A click inside (edges included) flips `checked` when the switch is
// enabled and is taken either way, so the menu plays its click sound.
// Hovering an enabled switch marks it (Panel's marks, kept until a later
// step forgets them); draw() tints the label by priority (disabled grey,
// checked green, hovered lighter), draws it centred in the box and sets the
// tint back to white.
// The menus read and set `checked` directly.
//
// Made by a menu and placed into its window with Panel::addChild, which owns
// it (Panel::clear deletes it). The label is an Engine::Graphics::UI::Text
// box of the font "font/dejavu.xml", so construction and draw need the
// renderer started; onClick and onHover need no GL. Main thread only.
#pragma once

#include "engine/graphics/spriteinstance.h"
#include "engine/graphics/ui/text.h"
#include "game/ui/panel.h"

#include <optional>
#include <string>

namespace Game::UI {

class CheckButton : public Panel {
public:
    static constexpr Vec4 TINT_CHECKED { 0.5f, 1.0f, 0.5f, 1.0f };
    static constexpr Vec4 TINT_HOVERED { 0.95f, 1.0f, 0.95f, 1.0f };

    // width x height at (0, 0), the label centred in that box and laid out
    // at once; an empty look.
    CheckButton(int width, int height, const std::string& label, bool checked);
    ~CheckButton() override;

    // Nothing: the label was laid out at construction.
    void update(float dt) override;
    // Tint, look (when it has a sprite), label, white tint.
    void draw(float alpha) override;
    // Inside: true; when enabled, checked flips.
    bool onClick(const Point& p) override;
    // Inside: true; when enabled, hovered.
    bool onHover(const Point& p) override;

    // The tint draw() sets: disabled before checked before hovered; none
    // (the tint left as it is) for an enabled switch that is neither.
    static std::optional<Vec4> tintFor(bool enabled, bool checked, bool hovered);

    Engine::Graphics::SpriteInstance look; // empty in every switch the game makes
    Engine::Graphics::UI::Text label;
    bool checked = false;
};

} // namespace Game::UI
