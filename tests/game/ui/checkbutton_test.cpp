// The check button's tint priority, without a window.
#include "game/ui/checkbutton.h"

#include <gtest/gtest.h>

#include <optional>

using Game::UI::CheckButton;

TEST(CheckButton, TheTintGoesByDisabledThenCheckedThenHovered)
{
    struct Case {
        bool enabled, checked, hovered;
        // An empty optional means tintFor leaves the colour untouched; disabled overrides
        // everything, and checked overrides hovered.
        std::optional<Vec4> tint;
    };
    const Case cases[] = {
        { false, true, true, CheckButton::TINT_DISABLED },
        { true, true, true, CheckButton::TINT_CHECKED }, // checked before hovered
        { true, true, false, CheckButton::TINT_CHECKED },
        { true, false, true, CheckButton::TINT_HOVERED },
        { true, false, false, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.tint, CheckButton::tintFor(c.enabled, c.checked, c.hovered))
            << c.enabled << c.checked << c.hovered;
}
