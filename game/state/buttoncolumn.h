// ButtonColumn: the column of labelled buttons that the menu windows stand
// one under the other, described by a table of entries.
//
// The buttons go to the window, which owns them (its clear deletes them);
// each ORs its id into the action word it is given when clicked. Needs the
// renderer started (each label is a text with its own frame buffer). Main
// thread only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Game::UI {
class Window;
} // namespace Game::UI

namespace Game::State {

// A button of a window: its label (an index into the interface texts), its
// id and its top edge.
struct ButtonEntry {
    int label;
    uint32_t id;
    int y;
};

class ButtonColumn {
public:
    // Adds a width x height button for each entry at (x, entry.y).
    static void add(Game::UI::Window& window, const ButtonEntry* entries, size_t count, int x, int width,
        int height, uint32_t* flags);
    template <size_t N>
    static void add(Game::UI::Window& window, const ButtonEntry (&entries)[N], int x, int width, int height,
        uint32_t* flags)
    {
        add(window, entries, N, x, width, height, flags);
    }
};

} // namespace Game::State
