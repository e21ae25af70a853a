// Tokenizer: splits a text at any character of a delimiter set and gives the
// tokens back by index, as text or read as a number.
//
// The text is kept with a list of token positions (offset and length), so
// tokens can also be edited in place. A delimiter that does not end a token
// gives an empty token unless empty tokens are skipped: with "," the text
// "a,,b" gives "a", "" and "b", ",a" gives "" and "a", and "a," gives only
// "a". The walk ends at the first NUL character. The default delimiters are
// the blank and the tab. Needs nothing else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Tokenizer {
public:
    static constexpr const char* DEFAULT_DELIMITERS = " \t";

    explicit Tokenizer(bool skipEmpty);
    // An empty delimiter set means the default one.
    Tokenizer(const std::string& text, const std::string& delimiters, bool skipEmpty);
    Tokenizer(const Tokenizer& other);
    Tokenizer& operator=(const Tokenizer& other) = default;
    ~Tokenizer();

    void tokenize();

    unsigned count() const;
    // Token i; "" / 0 / 0.0 when i is out of range. Numbers are read the way
    // a stream reads them: leading blanks skipped, the longest number taken,
    // 0 when the token does not begin with one.
    std::string get(unsigned i) const;
    int getInt(unsigned i) const;
    float getFloat(unsigned i) const;
    bool isDelimiter(char c) const;
    const std::string& getText() const { return text; }

    void setText(const std::string& text);
    // Adds the first delimiter and s at the end of the text.
    void append(const std::string& s);
    // Edits by token index; an index out of range appends instead.
    void replace(unsigned i, const std::string& s);
    void insert(unsigned i, const std::string& s);
    // Removes token i and the delimiters up to the next token (the last token
    // is cut off the text from its first character on). Out of range: nothing.
    void erase(unsigned i);
    // Exchanges the texts of two tokens; nothing when either is out of range.
    void swap(unsigned i, unsigned j);
    // Empty text, no tokens, default delimiters; skip empty stays.
    void clear();

private:
    struct Token {
        uint32_t offset;
        uint32_t length;
    };

    char firstDelimiter() const;

    std::vector<Token> tokens;
    std::string text;
    std::string delimiters;
    bool skipEmpty;
};
