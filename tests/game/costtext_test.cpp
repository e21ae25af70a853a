// The numbers of the tooltips: floatToString in the general format, and
// formatCostText filling the four placeholders of the side bar's templates.
#include "game/costtext.h"

#include "game/state/texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using Game::floatToString;
using Game::formatCostText;

TEST(CostText, FloatToStringWritesSignificantDigitsWithoutTrailingZeros)
{
    struct Case {
        float value;
        int precision;
        const char* text;
    };
    const Case cases[] = {
        { 5.0f, 2, "5" },
        { 25.0f, 2, "25" },
        { 0.0f, 2, "0" },
        { 0.01f, 2, "0.01" },
        { 0.05f, 2, "0.05" },
        { -2.5f, 2, "-2.5" },
        { -0.1f, 2, "-0.1" },
        { 12.5f, 2, "12" }, // a tie goes to the even digit
        { -12.5f, 2, "-12" },
        { 13.5f, 2, "14" },
        { 99.0f, 2, "99" },
        { 150.0f, 2, "1.5e+02" }, // the exponent reaches the precision
        { 100.0f, 2, "1e+02" },
        { 0.0001f, 2, "0.0001" },
        { 0.00001f, 2, "1e-05" }, // the exponent falls below -4
        { 1234.5f, 6, "1234.5" },
        { 2.0f / 3.0f, 3, "0.667" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, floatToString(c.value, c.precision)) << c.value << " precision " << c.precision;
}

TEST(CostText, FormatCostTextFillsEachPlaceholderEverywhereAndNothingElse)
{
    struct Case {
        const char* format;
        const char* text;
    };
    // Cost 5, upkeep 0.01, upgrade 4, removal -2.5: the single-target tower's numbers.
    const Case cases[] = {
        { "%c|%d|%u|%s", "5|0.01|4|-2.5" },
        { "%c %c %s%s", "5 5 -2.5-2.5" },
        { "no placeholder", "no placeholder" },
        { "", "" },
        { "100% %x %% %C %5c", "100% %x %% %C %5c" },
        { "%%c", "%5" },
        { "%", "%" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, formatCostText(c.format, 5.0f, 0.01f, 4.0f, -2.5f)) << c.format;
}

TEST(CostText, TheSideBarTooltipsShowTheirNumbers)
{
    const std::string area = formatCostText(Game::Texts[Game::TEXT_TOOLTIP_AREA], 25, 0.05f, 12.5f, -12.5f);
    EXPECT_EQ("Koszt: 25 (Utrzymanie: 0.05)\nUlepszenie: 12\nUsuni\352cie: -12\n",
        area.substr(0, area.find("Pocisk")));
    const std::string mine = formatCostText(Game::Texts[Game::TEXT_TOOLTIP_MINE], 2, -0.1f, 1, 10);
    EXPECT_EQ("Koszt: 2 (Utrzymanie: -0.1)\nUlepszenie: 1\nUsuni\352cie: 10\n",
        mine.substr(0, mine.find("Wybucha")));

    // The tulben field's template keeps its three line breaks and its key.
    const std::string tulben = formatCostText(Game::Texts[Game::TEXT_TOOLTIP_TULBEN_FIELD], 0, 0, 0, 0);
    EXPECT_EQ(0u, tulben.find("Koszt: 0 (Utrzymanie: 0)\nUlepszenie: 0\nUsuni\352cie: 0\nPole tulbenkowe."));
    EXPECT_EQ(3, std::count(tulben.begin(), tulben.end(), '\n'));
    EXPECT_EQ("[R]", tulben.substr(tulben.size() - 3));

    // The upgrade and removal templates hold the cost alone.
    EXPECT_EQ("Koszt: 7.5\nUlepszenie zaznaczonego obiektu. [A]",
        formatCostText(Game::Texts[Game::TEXT_TOOLTIP_UPGRADE], 7.5f, 1, 2, 3));
    EXPECT_EQ("Koszt: -3\nUsuni\352cie zaznaczonego obiektu. [C]",
        formatCostText(Game::Texts[Game::TEXT_TOOLTIP_REMOVE], -3, 1, 2, 3));
}
