// RuleColumn: the eight check buttons, one per rule in bit order, that the
// main menu's own-rules window and the in-game menu's rules window show one
// under the other.
//
// The window the column is built into owns the boxes (its clear deletes
// them); the column only points at them and must not be used after that
// window has been cleared. Needs the renderer started for build (each box's
// caption is a text with its own frame buffer). Main thread only.
#pragma once

#include "game/rules.h"

namespace Game::UI {
class CheckButton;
class Window;
} // namespace Game::UI

namespace Game::State {

class RuleColumn {
public:
    // Adds the boxes to the window at x, the first with its top at y, each
    // width x height and checked when its rule is on now.
    void build(Game::UI::Window& window, int x, int y, int width, int height);
    // Checks each box whose rule is on now and clears the others.
    void showRules();
    // The mask of the checked boxes: bit k for box k.
    int checkedRules() const;
    void readChecked(bool (&checked)[Rule::COUNT]) const;

private:
    Game::UI::CheckButton* boxes[Rule::COUNT] = {};
};

} // namespace Game::State
