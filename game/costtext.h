// Cost texts: the numbers of the side bar's tooltips and labels.
//
// floatToString writes a number the way the tooltips show it: the general
// format with `precision` significant digits, no trailing zeros, the
// exponent form for very small or large values (12.5 gives "12", a tie going
// to the even digit; 150 gives "1.5e+02" with precision 2). formatCostText
// fills a tooltip template: every "%c" becomes the cost, "%d" the upkeep,
// "%u" the upgrade cost and "%s" the removal value, each written with
// precision 2. The placeholders are plain text, not printf conversions:
// everything else, other "%" signs included, stays as it is.
//
// Pure functions, no engine header; the texts are Windows-1250 bytes and
// pass through unchanged.
#pragma once

#include <string>

namespace Game {

std::string floatToString(float value, int precision);

std::string formatCostText(const std::string& format, float cost, float upkeep, float upgrade, float remove);

} // namespace Game
