/*
 * Creates one button per entry, in table order, labelled from the shared texts and placed at the
 * column's x and the entry's y; each one is added to the window as a child.
 */
#include "game/state/buttoncolumn.h"

// The button column's copy of the shared interface texts.
#include "game/state/texts.h"

#include "game/ui/button.h"
#include "game/ui/window.h"

namespace Game::State {

void ButtonColumn::add(Game::UI::Window& window, const ButtonEntry* entries, size_t count, int x, int width,
    int height, uint32_t* flags)
{
    for (size_t k = 0; k < count; ++k) {
        const ButtonEntry& entry = entries[k];
        window.addChild(new Game::UI::Button(width, height, Texts[entry.label], flags, entry.id),
            Game::UI::Point { x, entry.y }, true);
    }
}

} // namespace Game::State
