// ValueSelector: a labelled integer with "[-]" and "[+]" buttons (the board
// width and height of the own-rules window).
//
// The text "label: value" is centred in the box; the minus button stands
// just left of the text's first pixel and the plus button just right of its
// last, both squares of the selector's height, so neither covers the label
// or the value. (A text wider than the box less the two buttons would put
// them outside the box, where its clicks do not reach; the board sizes'
// texts are far narrower than their 640 pixels.) A click on "[-]" lowers
// the value by one, on "[+]" raises it by one, kept within [minimum,
// maximum]; a click anywhere else inside the selector, the text included,
// is taken too (the menu plays its click sound) and changes nothing, and a
// disabled selector takes every click inside without a change. The initial
// value is not checked against the bounds; the first click brings it within
// them. update() composes the text only when the value changed since it was
// last shown, and places the buttons. The menus read `value` directly.
//
// Made by a menu and placed into its window with Panel::addChild, which owns
// it. The selector owns its two buttons (its only children): its destructor
// deletes them. The game never clears a selector; after clear() it may only
// be deleted. The text and the buttons' captions are
// Engine::Graphics::UI::Text boxes of the font "font/dejavu.xml", so
// construction, update and draw need the renderer started. Main thread only.
#pragma once

#include "engine/graphics/ui/text.h"
#include "game/ui/panel.h"

#include <string>

namespace Game::UI {

class Button;

class ValueSelector : public Panel {
public:
    // width x height at (0, 0); the buttons are added at (0, 0), selectable,
    // and placed by the first update, which also composes the text.
    ValueSelector(int width, int height, const std::string& label, int minimum, int maximum, int initial);
    // Deletes the two buttons.
    ~ValueSelector() override;

    // Composes the text when the value changed, then places the buttons
    // (their own update is not called).
    void update(float dt) override;
    // Grey when disabled; the text, the two buttons, white tint.
    void draw(float alpha) override;
    // Deletes the buttons; the selector may then only be deleted.
    void clear() override;
    // Outside: false. Inside: true; when enabled, a click on a button steps
    // the value.
    bool onClick(const Point& p) override;

    // The value after a step of +1 or -1 from `from`, within [minimum,
    // maximum].
    static int stepValue(int from, int step, int minimum, int maximum);
    // The x of the minus and of the plus button for a selector at x of
    // width w showing a text tw wide, the minus button minusWidth wide. The
    // text covers the columns from x + (w - tw) / 2 (as the centred box lays
    // it out) to that plus tw - 1; the minus button's columns, its right
    // edge included (Panel::contains), end just before the first, the plus
    // button's start just after the last.
    static int minusX(int x, int w, int tw, int minusWidth);
    static int plusX(int x, int w, int tw);

    Engine::Graphics::UI::Text text; // "label: value"
    std::string label;
    int value = 0;
    int minimum = 0;
    int maximum = 0;
    int shownValue = 0; // the value the text was last composed for
    Button* minus = nullptr; // owned, also the first child
    Button* plus = nullptr; // owned, also the second child

private:
    // The width of the text as laid out: its widest line.
    int shownTextWidth() const;
};

} // namespace Game::UI
