// ModelText: the small text helpers the OBJ and MTL readers share.
//
// Numbers in model files are outside input, so they are read strictly: a
// token must be a number as a whole (no trailing characters) and, for
// floats, finite and within the float range; anything else is refused and
// the reader reports the line. Paths named inside a file are taken relative
// to that file's directory. Needs nothing else.
#pragma once

#include <string>

namespace Engine::Render {

class ModelText {
public:
    // A finite float filling the whole token.
    static bool readFloat(const std::string& token, float& value);
    // An index part of a face corner: empty reads as 0, anything else must
    // be a whole int.
    static bool readIndex(const std::string& part, int& value);
    // The path up to and including its last "/"; empty when it has none.
    static std::string directoryOf(const std::string& path);
    // The line after the keyword (its first non-blank word) and, with
    // allBlanks, every blank after it, else exactly one separator.
    static std::string restOfLine(const std::string& line, bool allBlanks);
};

} // namespace Engine::Render
