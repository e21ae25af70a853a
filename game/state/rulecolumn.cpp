/*
 * Ties the check buttons to the rule bits, with box k always standing for bit 1 << k. build makes
 * and stacks the boxes, showRules sets each from hasRule of its bit, and checkedRules and
 * readChecked read them back as a mask or as flags. Every method after build uses the pointers
 * build stored.
 */
#include "game/state/rulecolumn.h"

// The rule column's copy of the shared interface texts.
#include "game/state/texts.h"

#include "game/ui/checkbutton.h"
#include "game/ui/window.h"

using Game::UI::CheckButton;
using Game::UI::Point;

namespace Game::State {

void RuleColumn::build(Game::UI::Window& window, int x, int y, int width, int height)
{
    for (int k = 0; k < Rule::COUNT; ++k) {
        // Box k sits height * k below y, so with a height of 20 the third box (k 2) has its top at
        // y + 40.
        boxes[k] = static_cast<CheckButton*>(
            window.addChild(new CheckButton(width, height, Texts[TEXT_RULE_FIRST + k], hasRule(1 << k)),
                Point { x, y + height * k }, true));
    }
}

void RuleColumn::showRules()
{
    for (int k = 0; k < Rule::COUNT; ++k)
        boxes[k]->checked = hasRule(1 << k);
}

int RuleColumn::checkedRules() const
{
    int mask = 0;
    for (int k = 0; k < Rule::COUNT; ++k) {
        if (boxes[k]->checked)
            mask |= 1 << k;
    }
    return mask;
}

void RuleColumn::readChecked(bool (&checked)[Rule::COUNT]) const
{
    for (int k = 0; k < Rule::COUNT; ++k)
        checked[k] = boxes[k]->checked;
}

} // namespace Game::State
