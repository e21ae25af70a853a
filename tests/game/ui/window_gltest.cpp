// A window drawn: its background as one column of tiles down to its height
// (or stretched over it), its children over the background.
#include "game/ui/window.h"

#include "game/ui/button.h"
#include "widgetgltest.h"

#include <utility>
#include <vector>

using Engine::Graphics::SpriteInstance;
using Game::UI::Button;
using Game::UI::Point;
using Game::UI::Window;

namespace {

class WindowGLTest : public WidgetGLTest { };

} // namespace

TEST_F(WindowGLTest, TheBackgroundIsAColumnOfTilesUnderTheChildren)
{
    // 25 high with tiles of 16 x 10: tiles at 0, 10 and 20, the last
    // reaching 5 pixels past the bottom; the width is not filled.
    Window window(100, 25, flatSprite("tile", 16, 10, BLUE));
    window.position = { 300, 200 };
    window.addChild(new Button(flatSprite("look", 4, 4, WHITE), nullptr, 1), Point { 302, 212 }, true);
    window.update(0.016f);
    window.draw(0.0f);
    EXPECT_EQ(BLUE, interfacePixel(300, 200));
    EXPECT_EQ(BLUE, interfacePixel(315, 229));
    EXPECT_EQ(NOTHING, interfacePixel(300, 230));
    EXPECT_EQ(NOTHING, interfacePixel(316, 205));
    EXPECT_EQ(WHITE, interfacePixel(302, 212));
    EXPECT_EQ(WHITE, interfacePixel(305, 215));
    window.clear();
}

TEST_F(WindowGLTest, AStretchedBackgroundCoversWholeMultiplesOfItsFrame)
{
    // 70 x 35 over 16 x 10: four tiles wide and three high, drawn as one.
    Window window(70, 35, flatSprite("tile", 16, 10, BLUE));
    window.stretch = true;
    window.position = { 300, 200 };
    window.draw(0.0f);
    EXPECT_EQ(BLUE, interfacePixel(300, 200));
    EXPECT_EQ(BLUE, interfacePixel(363, 229));
    EXPECT_EQ(NOTHING, interfacePixel(364, 215));
    EXPECT_EQ(NOTHING, interfacePixel(330, 230));
}

TEST_F(WindowGLTest, NoBackgroundDrawsOnlyTheChildren)
{
    Window window(100, 100, SpriteInstance());
    window.position = { 300, 200 };
    window.addChild(new Button(flatSprite("look", 4, 4, WHITE), nullptr, 1), Point { 350, 250 }, true);
    window.draw(0.0f);
    EXPECT_EQ(NOTHING, interfacePixel(300, 200));
    EXPECT_EQ(WHITE, interfacePixel(350, 250));
    window.clear();
}

TEST_F(WindowGLTest, WhatAStepMarksIsDrawnUntilTheNextStepAndAClickInAtLeastOneFrame)
{
    Window window(200, 100, SpriteInstance());
    window.position = { 300, 200 };
    window.addChild(new Button(flatSprite("look", 16, 10, WHITE), nullptr, 1), Point { 350, 250 }, true);
    const Point on { 355, 255 };
    const Point off { 320, 220 };
    const Vec4 rest { 1.0f, 1.0f, 1.0f, 1.0f };
    // One step's input: the marks of the last go, then a click and the hover.
    auto step = [&](bool click, const Point& pointer) {
        window.beginStep();
        if (click)
            window.onClick(pointer);
        window.onHover(pointer);
    };
    auto frame = [&] {
        render->present();
        render->setLayer(Engine::Render::Render::LAYER_INTERFACE);
        window.draw(0.0f);
        return interfacePixel(352, 252);
    };
    struct Case {
        const char* what;
        std::vector<std::pair<bool, Point>> steps; // before the frames
        int frames;
        Vec4 tint;
    };
    const Case cases[] = {
        { "a click, three frames without a step", { { true, on } }, 3, Button::TINT_PRESSED },
        { "the pointer stays, no click", { { false, on } }, 3, Button::TINT_HOVERED_LOOK },
        { "the pointer left", { { false, off } }, 2, rest },
        { "a click, then a second step before the frame", { { true, on }, { false, on } }, 1,
            Button::TINT_PRESSED },
        { "the click was shown: the next step forgets it", { { false, on } }, 1, Button::TINT_HOVERED_LOOK },
        { "a click and the pointer gone in two steps", { { true, on }, { false, off } }, 1,
            Button::TINT_PRESSED },
        { "and gone", { { false, off } }, 1, rest },
    };
    for (const Case& c : cases) {
        for (const auto& [click, pointer] : c.steps)
            step(click, pointer);
        for (int i = 0; i < c.frames; ++i)
            EXPECT_TRUE(tinted(frame(), c.tint)) << c.what << ", frame " << i;
    }
    window.clear();
}
