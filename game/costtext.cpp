#include "game/costtext.h"

#include <locale>
#include <sstream>

namespace Game {

namespace {

// Replaces every occurrence of the placeholder, left to right; what is put
// in is not searched again.
void replaceAll(std::string& text, const std::string& placeholder, const std::string& number)
{
    size_t at = text.find(placeholder);
    while (at != std::string::npos) {
        text.replace(at, placeholder.size(), number);
        at = text.find(placeholder, at + number.size());
    }
}

} // namespace

std::string floatToString(float value, int precision)
{
    std::ostringstream out;
    out.imbue(std::locale::classic()); // a full stop, whatever the process locale
    out.precision(precision);
    out << static_cast<double>(value);
    return out.str();
}

std::string formatCostText(const std::string& format, float cost, float upkeep, float upgrade, float remove)
{
    std::string result = format;
    replaceAll(result, "%c", floatToString(cost, 2));
    replaceAll(result, "%d", floatToString(upkeep, 2));
    replaceAll(result, "%u", floatToString(upgrade, 2));
    replaceAll(result, "%s", floatToString(remove, 2));
    return result;
}

} // namespace Game
