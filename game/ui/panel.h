// Panel: the base of every interface widget, a rectangle in screen pixels
// (origin at the top left, y downwards) with an enabled flag and an ordered
// list of child panels.
//
// A panel passes update, draw, clicks and hovering down to its children in
// list order: onClick only inside its own rectangle (edges included), until
// a child takes the click; onHover wherever the point is, until a child
// takes it. The selectable and selected flags carry a keyboard focus that
// selectNext and selectPrevious walk through the tree (the game itself never
// moves it).
//
// Ownership: a panel owns the children placed with addChild. clear() alone
// deletes widgets: it clears every child and deletes it through its virtual
// destructor, so the whole tree below the panel goes, and empties the list. The destructor frees only the
// list, not the children in it, so whoever deletes a panel that still has children clears it first (the
// states clear their windows before deleting them); a panel deleted without clear() leaves its children
// undeleted. A widget belongs to exactly one parent; owners keep plain pointers to the widgets they read and
// drop them when they clear the window.
//
// Marks: what the input steps found, for the widgets to draw. `hovered`
// says that the last hover pass found the pointer on the widget (buttons
// and check buttons mark themselves), `pressed` that an enabled button took
// a click. They stay until a later step forgets them (Window::beginStep at
// the start of each step's input; forgetMarks when a window stops taking
// input), so every frame drawn in between shows the same: the frame rate
// may be above the step rate, and a frame without a step still shows the
// hover and the tooltip.
//
// update, onClick and onHover change state; draw only draws. Drawing needs
// the renderer (engine/render/render.h) started and runs on the interface
// layer; everything else needs no GL. Main thread only.
#pragma once

#include "engine/graphics/spriteinstance.h"
#include "engine/graphics/ui/text.h"
#include "engine/math/orientation.h"

#include <string>
#include <vector>

namespace Game::UI {

// A point in screen pixels. Only x and y mean anything; z and w are copied
// along wherever a point is copied and never read otherwise.
struct Point {
    int x = 0;
    int y = 0;
    int z = 0;
    int w = 0;

    friend bool operator==(const Point& a, const Point& b)
    {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend bool operator!=(const Point& a, const Point& b) { return !(a == b); }
};

struct Size {
    int width = 0;
    int height = 0;
};

class Panel {
public:
    // The font of every caption, label and tooltip.
    static constexpr const char* FONT = "font/dejavu.xml";
    // The tint of a disabled widget, and the white every widget sets back
    // after drawing.
    static constexpr Vec4 TINT_DISABLED { 0.5f, 0.5f, 0.5f, 1.0f };
    static constexpr Vec4 TINT_WHITE { 1.0f, 1.0f, 1.0f, 1.0f };

    // At (0, 0), enabled, without children, neither selectable nor selected.
    Panel(int width, int height);
    // Frees the child list only; see Ownership above.
    virtual ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // Each child's update, in order.
    virtual void update(float dt);
    // Each child's draw, in order.
    virtual void draw(float alpha);
    // Clears and deletes every child and empties the list.
    virtual void clear();
    // Outside the panel: false, no child is asked. Inside: each child's
    // onClick in order until one returns true; that result, else false (a
    // click on none of the widgets belongs to whatever lies behind).
    virtual bool onClick(const Point& p);
    // Each child's onHover in order until one returns true; that result,
    // else false. The panel's own rectangle is not tested.
    virtual bool onHover(const Point& p);
    // Moves the focus to the next selectable panel of the tree, depth first;
    // false when it leaves this panel (the next call starts again at the
    // first stop).
    virtual bool selectNext();
    // The same walk with the children taken from the last to the first.
    virtual bool selectPrevious();

    // Places the child at `at` (all four ints) with the selectable flag and
    // appends it; the panel owns it from then on. Returns the child.
    Panel* addChild(Panel* child, const Point& at, bool selectable);
    // x <= p.x <= x + width and y <= p.y <= y + height: the edges belong to
    // the panel.
    bool contains(const Point& p) const;
    // True when a child is selected or has a selection; the panel itself is
    // not counted.
    bool hasSelection() const;
    // One debug line for this panel and one for each panel below it,
    // indented by depth.
    void dump(int depth) const;
    // Every widget of the tree forgets that the pointer was on it and, with
    // `clicksToo`, that it was clicked (see Marks above).
    void forgetMarks(bool clicksToo);

    Point position;
    Size size;
    bool enabled = true;
    std::vector<Panel*> children; // owned, see above
    bool selectable = false; // a stop of the focus walk
    bool selected = false; // holds the focus; set only by the focus walk
    bool hovered = false; // a mark: the last hover pass found the pointer here
    bool pressed = false; // a mark: an enabled button clicked (buttons only)

protected:
    // Orientation::SCREEN moved to (x, y): where a quad drawn in screen
    // pixels hangs from.
    static Engine::Math::Orientation screenAt(int x, int y);
    // The width and height of the image of the instance's current frame;
    // 0 x 0 without a sprite, frame or image.
    static Size frameSize(const Engine::Graphics::SpriteInstance& instance);
    // Makes `text` a box of width x height in the font, its metrics the
    // font's, holding the caption centred horizontally and vertically (the
    // other layout flags the defaults), due for layout. A font that cannot
    // be read leaves an empty box (Text::init logs why).
    static void initCentredText(
        Engine::Graphics::UI::Text& text, const std::string& caption, int width, int height);

private:
    bool walk(bool forward);
    static bool step(Panel* child, bool forward);
};

} // namespace Game::UI
