/*
 * Steps through a model text statement by statement and reads its numbers, face indices and paths
 * strictly, for both the OBJ and the MTL reader.
 */
#include "engine/render/modeltext.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace Engine::Render {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

ModelText::ModelText(const std::string& text)
    : lines(text, "\n\r", true)
    , words(true)
{
}

bool ModelText::next()
{
    while (following < lines.count()) {
        number = following++;
        line = lines.get(number);
        // A one-character line, such as a lone "f", is skipped like a comment. An indented "#"
        // line is not skipped, but its keyword starts with "#" and matches no statement.
        if (line.size() <= 1 || line[0] == '#')
            continue;
        words.setText(line);
        keyword = words.get(0);
        return true;
    }
    return false;
}

bool ModelText::readFloats(unsigned first, unsigned count, float* out) const
{
    // Values go into a scratch array first, so a bad word in the middle leaves out untouched;
    // asking for more than MAX_FLOATS is refused.
    float read[MAX_FLOATS];
    if (count > MAX_FLOATS)
        return false;
    for (unsigned i = 0; i < count; ++i) {
        if (!readFloat(words.get(first + i), read[i]))
            return false;
    }
    for (unsigned i = 0; i < count; ++i)
        out[i] = read[i];
    return true;
}

bool ModelText::readFloat(const std::string& token, float& value)
{
    // strtof would skip leading white space, so a token that starts with a blank or tab is refused
    // instead.
    if (token.empty() || isBlank(token[0]))
        return false;
    const char* begin = token.c_str();
    char* end = nullptr;
    errno = 0;
    // "inf" and "nan" are accepted by strtof and then refused by the isfinite check below.
    const float read = std::strtof(begin, &end);
    // A NUL inside the token would hide the rest of it from strtof.
    if (end == begin || static_cast<size_t>(end - begin) != token.size())
        return false;
    // Underflow (a tiny number) is fine; overflow shows up as infinity.
    if (!std::isfinite(read))
        return false;
    value = read;
    return true;
}

bool ModelText::readIndex(const std::string& part, int& value)
{
    // An empty part gives 0, which the face reader's minus one turns into -1, never a valid index.
    if (part.empty()) {
        value = 0;
        return true;
    }
    if (isBlank(part[0]))
        return false;
    const char* begin = part.c_str();
    char* end = nullptr;
    errno = 0;
    const long read = std::strtol(begin, &end, 10);
    if (end == begin || static_cast<size_t>(end - begin) != part.size())
        return false;
    // long can be wider than int, so the int range is checked apart from ERANGE.
    if (errno == ERANGE || read < INT_MIN || read > INT_MAX)
        return false;
    value = static_cast<int>(read);
    return true;
}

std::string ModelText::directoryOf(const std::string& path)
{
    // "models/tree.obj" gives "models/", and "tree.obj" gives an empty string.
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return path.substr(0, slash + 1);
}

std::string ModelText::restOfLine(const std::string& line, bool allBlanks)
{
    size_t pos = 0;
    while (pos < line.size() && isBlank(line[pos]))
        ++pos;
    while (pos < line.size() && !isBlank(line[pos]))
        ++pos;
    // For "map_Kd  a b.png" the keyword ends at 6: allBlanks gives "a b.png", while otherwise one
    // blank is skipped and " a b.png" is kept.
    if (allBlanks) {
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
    } else if (pos < line.size()) {
        ++pos;
    }
    return line.substr(pos);
}

} // namespace Engine::Render
