// The widget tree without a window: hit tests with their edges, clicks and
// hovering passed down in child order, ownership of the children and the
// focus walk. Buttons are made from an empty look and given a size.
#include "game/ui/panel.h"

#include "game/ui/button.h"
#include "game/ui/window.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using Engine::Graphics::SpriteInstance;
using Game::UI::Button;
using Game::UI::Panel;
using Game::UI::Point;
using Game::UI::Window;

namespace {

// A button of w x h, owned by the caller until it is placed.
Button* button(int w, int h, uint32_t* flags = nullptr, uint32_t id = 0)
{
    // The raw button is owned by the caller until addChild takes it; from then on the parent's
    // clear deletes it.
    Button* b = new Button(SpriteInstance(), flags, id);
    b->size = { w, h };
    return b;
}

// Counts its deletions.
struct Counted : Panel {
    // Each instance bumps the shared counter when it is destroyed, so the count shows how many
    // widgets were deleted.
    explicit Counted(int* deleted)
        : Panel(10, 10)
        , deleted(deleted)
    {
    }
    ~Counted() override { ++*deleted; }
    int* deleted;
};

} // namespace

TEST(Panel, ContainsItsEdgesAndCornersAndNothingBeyond)
{
    // At (10, 20) with size 100 x 50 the window spans x 10..110 and y 20..70, both ends included,
    // as the corner cases check.
    Window window(100, 50, SpriteInstance());
    window.position = { 10, 20 };
    struct Case {
        int x, y;
        bool inside;
    };
    const Case cases[] = {
        { 10, 20, true },
        { 110, 20, true },
        { 10, 70, true },
        { 110, 70, true }, // the corners
        { 60, 45, true },
        { 9, 45, false },
        { 111, 45, false },
        { 60, 19, false },
        { 60, 71, false },
        { 9, 19, false },
        { 111, 71, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, window.contains(Point { c.x, c.y })) << c.x << "," << c.y;
}

TEST(Panel, AddChildPlacesAllFourIntsAndOwnsTheChildUntilClear)
{
    Window window(100, 100, SpriteInstance());
    Button* b = button(10, 10);
    // addChild returns the child it was given, copies all four Point values into its position and
    // sets selectable from the third argument.
    EXPECT_EQ(b, window.addChild(b, Point { 8, 96, 3, 4 }, true));
    EXPECT_EQ((Point { 8, 96, 3, 4 }), b->position);
    EXPECT_TRUE(b->selectable);
    ASSERT_EQ(1u, window.children.size());
    window.clear();
    EXPECT_TRUE(window.children.empty());
}

TEST(Panel, ClearDeletesEachWidgetOnceAndTheDestructorNone)
{
    int deleted = 0;
    {
        Window window(100, 100, SpriteInstance());
        // Three widgets in all: nested, its own child, and a sibling at the window's top level.
        Counted* nested = new Counted(&deleted);
        nested->addChild(new Counted(&deleted), Point {}, false);
        window.addChild(nested, Point {}, false);
        window.addChild(new Counted(&deleted), Point {}, false);
        window.clear();
        EXPECT_EQ(3, deleted) << "clear deletes the whole tree";
        // A second clear deletes nothing more, since the first one already emptied the tree.
        window.clear();
        EXPECT_EQ(3, deleted);
    }
    EXPECT_EQ(3, deleted);
    deleted = 0;
    Counted* orphan = nullptr;
    {
        Window window(100, 100, SpriteInstance());
        // The pointer is kept from addChild's return value so the test can delete the widget
        // itself once the window is gone.
        orphan = static_cast<Counted*>(window.addChild(new Counted(&deleted), Point {}, false));
    }
    EXPECT_EQ(0, deleted) << "deleting a window without clear leaves its widgets";
    delete orphan;
}

TEST(Panel, AClickOutsideTheWindowAsksNoChildEvenOneOutsideIt)
{
    uint32_t flags = 0;
    Window window(100, 100, SpriteInstance());
    window.position = { 0, 0 };
    // The child sits at (200, 0), outside the 100 x 100 window; a click there is refused before
    // any child is asked, but a hover still reaches it.
    Button* outside
        = static_cast<Button*>(window.addChild(button(20, 20, &flags, 1), Point { 200, 0 }, true));
    EXPECT_FALSE(window.onClick(Point { 210, 10 }));
    EXPECT_EQ(0u, flags);
    EXPECT_FALSE(outside->pressed);
    // Hovering asks the children wherever the point is.
    EXPECT_TRUE(window.onHover(Point { 210, 10 }));
    EXPECT_TRUE(outside->hovered);
    // Inside the window but on no widget: not taken.
    EXPECT_FALSE(window.onClick(Point { 50, 50 }));
    EXPECT_FALSE(window.onHover(Point { 50, 50 }));
    window.clear();
}

TEST(Panel, OverlappingChildrenGiveTheClickAndTheHoverToTheFirst)
{
    uint32_t flags = 0;
    Window window(100, 100, SpriteInstance());
    Button* first = static_cast<Button*>(window.addChild(button(40, 40, &flags, 1), Point { 10, 10 }, true));
    Button* second = static_cast<Button*>(window.addChild(button(40, 40, &flags, 2), Point { 30, 30 }, true));
    // (35, 35) lies in both the first button's 10..50 square and the second's 30..70 one; the
    // first added gets the click and the hover, so only id 1 reaches the flags.
    EXPECT_TRUE(window.onClick(Point { 35, 35 }));
    EXPECT_TRUE(window.onHover(Point { 35, 35 }));
    EXPECT_EQ(1u, flags);
    EXPECT_TRUE(first->pressed);
    EXPECT_TRUE(first->hovered);
    EXPECT_FALSE(second->pressed);
    EXPECT_FALSE(second->hovered);
    window.clear();
}

TEST(Panel, ForgettingTheMarksReachesEveryDepthAndKeepsClicksWhenAsked)
{
    uint32_t flags = 0;
    Window window(100, 100, SpriteInstance());
    // A widget inside a widget, as the value selector's buttons stand.
    Panel* inner = window.addChild(new Window(100, 100, SpriteInstance()), Point {}, true);
    Button* deep = static_cast<Button*>(inner->addChild(button(20, 20, &flags, 1), Point { 10, 10 }, true));
    ASSERT_TRUE(window.onClick(Point { 15, 15 }));
    ASSERT_TRUE(window.onHover(Point { 15, 15 }));
    ASSERT_TRUE(deep->pressed);
    ASSERT_TRUE(deep->hovered);
    // false clears only hovered; true clears pressed as well, at any depth, while bits already set
    // in the action word stay.
    window.forgetMarks(false);
    EXPECT_FALSE(deep->hovered);
    EXPECT_TRUE(deep->pressed);
    window.forgetMarks(true);
    EXPECT_FALSE(deep->pressed);
    EXPECT_EQ(1u, flags) << "forgetting a click takes nothing back";
    window.clear();
}

TEST(Panel, TheFocusWalksThroughTheStopsAndLeavesTheWindow)
{
    Window window(100, 100, SpriteInstance());
    Panel* a = window.addChild(button(10, 10), Point {}, true);
    Panel* b = window.addChild(button(10, 10), Point {}, true);
    auto focus = [&] { return std::string(a->selected ? "a" : "") + (b->selected ? "b" : ""); };

    // With nothing selected, selectNext starts at the first stop; after the last stop it returns
    // false and clears the focus, and the next call starts over.
    EXPECT_TRUE(window.selectNext());
    EXPECT_EQ("a", focus());
    EXPECT_TRUE(window.hasSelection());
    EXPECT_TRUE(window.selectNext());
    EXPECT_EQ("b", focus());
    EXPECT_FALSE(window.selectNext()) << "the window is no stop of its own";
    EXPECT_EQ("", focus());
    EXPECT_FALSE(window.hasSelection());
    EXPECT_TRUE(window.selectNext());
    EXPECT_EQ("a", focus());

    // Backwards from the first stop the focus leaves; then it starts at the last.
    EXPECT_FALSE(window.selectPrevious());
    // With no focus, selectPrevious starts from the last stop.
    EXPECT_TRUE(window.selectPrevious());
    EXPECT_EQ("b", focus());
    EXPECT_TRUE(window.selectPrevious());
    EXPECT_EQ("a", focus());
    window.clear();
}

TEST(Panel, TheFocusGoesDepthFirstAndWrapsToTheNearestSelectableParent)
{
    // window (a stop) > { group > { inner (a stop), skipped }, last (a stop) }
    struct Tree {
        Window window { 100, 100, SpriteInstance() };
        Panel* group = window.addChild(new Window(50, 50, SpriteInstance()), Point {}, false);
        Panel* inner = group->addChild(button(10, 10), Point {}, true);
        Panel* skipped = group->addChild(button(10, 10), Point {}, false);
        Panel* last = window.addChild(button(10, 10), Point {}, true);
        Tree() { window.selectable = true; }
        ~Tree() { window.clear(); }
        std::string focus() const
        {
            std::string f;
            // Flags in the order window, group, inner, skipped, last.
            for (const Panel* p : std::vector<const Panel*> { &window, group, inner, skipped, last })
                f += p->selected ? "1" : "0";
            return f;
        }
    };
    {
        Tree tree;
        // With only the window, inner and last as stops, the walk goes window, inner, last, then
        // back to the window; skipped and the unselectable group are never focused.
        for (const char* expected : { "10000", "00100", "00001", "10000", "00100" }) {
            EXPECT_TRUE(tree.window.selectNext());
            EXPECT_EQ(expected, tree.focus());
        }
    }
    {
        // A selectable group takes the focus back from its last stop, so the
        // walk keeps circling inside it.
        Tree tree;
        tree.group->selectable = true;
        // Once the group is selectable the walk goes window, group, inner, and then returns to the
        // group rather than moving on to last.
        for (const char* expected : { "10000", "01000", "00100", "01000", "00100" }) {
            EXPECT_TRUE(tree.window.selectNext());
            EXPECT_EQ(expected, tree.focus());
        }
    }
}

TEST(Panel, DumpWritesOneIndentedLinePerPanel)
{
    LogCapture log;
    Window window(100, 100, SpriteInstance());
    window.position = { 5, 6 };
    Panel* child = window.addChild(button(10, 10), Point { 8, 96 }, true);
    child->enabled = false;
    window.dump(0);
    char first[128];
    char second[128];
    std::snprintf(
        first, sizeof first, "DBG: > %p [   5    6][enabled 1][selected 0/0]", static_cast<void*>(&window));
    // The child line is indented three more spaces, and its 1 after the slash comes from adding it
    // as selectable.
    std::snprintf(second, sizeof second, "DBG:    > %p [   8   96][enabled 0][selected 0/1]",
        static_cast<void*>(child));
    EXPECT_EQ((std::vector<std::string> { first, second }), log.messages());
    // The window's destructor leaves children undeleted, so every test clears the window before it
    // goes.
    window.clear();
}
