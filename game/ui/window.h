// Window: a panel with a background picture; every screen of the game is one
// (the play state's side bar, each menu screen, each help page).
//
// The background, when the instance has a sprite, is drawn behind the
// children: as one column of tiles at the frame's own size from the top
// left corner down to the window's height (the last tile may reach past the
// bottom; the width is not filled), or, with `stretch`, once, scaled by
// whole multiples to cover the window. update() animates it.
//
// The state that feeds the window its input calls beginStep() at the start
// of every step's input, before the clicks and the hover pass: the widgets
// forget that the pointer was on them, and a pressed button its click once
// a frame has shown it. What a step marks is so drawn in every frame until
// the next step, and a click's look in at least one frame even when two
// steps run before it (a slow machine).
//
// Owned by the state that makes it. The window owns the widgets placed in it
// with Panel::addChild; whoever deletes it calls clear() first, which
// deletes them (the destructor frees only the child list). Drawing needs
// the renderer started; everything else needs no GL. Main thread only.
#pragma once

#include "engine/graphics/spriteinstance.h"
#include "game/ui/panel.h"

#include <memory>

namespace Game::UI {

class Window : public Panel {
public:
    // width x height at (0, 0), not stretched; the background is a fresh
    // copy of the instance (its animation starts afresh) and may be empty.
    Window(int width, int height, const Engine::Graphics::SpriteInstance& background);
    ~Window() override;

    // The background's animation, then the children.
    void update(float dt) override;
    // The background, then the children.
    void draw(float alpha) override;

    // The start of a step's input (see above).
    void beginStep();

    // How many tiles of height tileHeight fill a column of the height: those
    // at k * tileHeight < height. None when a tile has no width or height.
    static int tileCount(int height, int tileWidth, int tileHeight);

    bool stretch = false;
    Engine::Graphics::SpriteInstance background;

private:
    void drawBackground();

    // Written by draw, the one write there: a frame has shown the marks
    // since the last beginStep.
    bool drawnSinceStep = false;
};

// Clears a window before deleting it, so its widgets go with it.
struct WindowDeleter {
    void operator()(Window* window) const;
};
// The owning pointer a state keeps on each of its windows.
using WindowPtr = std::unique_ptr<Window, WindowDeleter>;

} // namespace Game::UI
