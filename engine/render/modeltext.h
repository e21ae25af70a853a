// ModelText: the statement walk and the small text helpers the OBJ and MTL
// readers share.
//
// A model text is split into lines at CR and LF, empty lines skipped; the
// lines are numbered from 0 among the non-empty ones, and messages give that
// number. next() steps over the lines of one character or less and those
// starting with "#" and splits each other line into words at blanks and
// tabs (empty words skipped); the first word is the keyword. Numbers are
// outside input, so they are read strictly: a word must be a number as a
// whole (no trailing characters) and, for floats, finite and within the
// float range; anything else is refused and the reader reports the line.
// Paths named inside a file are taken relative to that file's directory.
// The walker keeps a copy of the text; used on the stack of one parse.
// Needs the tokenizer.
#pragma once

#include "engine/utils/tokenizer.h"

#include <string>

namespace Engine::Render {

class ModelText {
public:
    explicit ModelText(const std::string& text);

    // The number of non-empty lines.
    unsigned getLineCount() const { return lines.count(); }
    // Moves to the next statement line; false after the last.
    bool next();

    // The current statement: its line, that line's number, its words (the
    // keyword counted) and its keyword.
    const std::string& getLine() const { return line; }
    unsigned getNumber() const { return number; }
    unsigned getWordCount() const { return words.count(); }
    const std::string& getKeyword() const { return keyword; }
    std::string getWord(unsigned i) const { return words.get(i); }
    // Words first .. first + count - 1 as finite floats into out[0 .. count - 1];
    // all or nothing: on a refused word out is left as it was.
    bool readFloats(unsigned first, unsigned count, float* out) const;

    static constexpr unsigned MAX_FLOATS = 4;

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

private:
    Tokenizer lines;
    Tokenizer words;
    std::string line;
    std::string keyword;
    // The line after the current one; number is the current one's.
    unsigned following = 0;
    unsigned number = 0;
};

} // namespace Engine::Render
