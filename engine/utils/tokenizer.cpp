/*
 * Splits text into tokens stored as an offset and a length into the kept text. tokenize rebuilds
 * the list after every change to the text except erase, which patches the offsets itself. get cuts
 * a token out of the text by its position, and getInt and getFloat parse that copy in the classic
 * locale. append, replace, insert and swap rewrite the text with the first delimiter as separator
 * and then tokenise again, so a new piece that contains delimiters becomes several tokens.
 */
#include "engine/utils/tokenizer.h"

#include <locale>
#include <sstream>

namespace {

// A set whose first character is NUL holds no delimiter at all.
std::string delimitersOrDefault(const std::string& delimiters)
{
    if (delimiters.empty() || delimiters[0] == '\0')
        return Tokenizer::DEFAULT_DELIMITERS;
    return delimiters;
}

template <typename T> T readNumber(const std::string& token)
{
    std::istringstream stream(token);
    stream.imbue(std::locale::classic());
    // With the classic locale, "1.5" reads as 1.5 and "12abc" as 12.
    T value = 0;
    stream >> value;
    // A failed extraction stores 0, one out of range the nearest limit.
    return value;
}

} // namespace

Tokenizer::Tokenizer(bool skipEmpty)
    : delimiters(DEFAULT_DELIMITERS)
    , skipEmpty(skipEmpty)
{
}

Tokenizer::Tokenizer(const std::string& text, const std::string& delimiters, bool skipEmpty)
    : text(text)
    , delimiters(delimitersOrDefault(delimiters))
    , skipEmpty(skipEmpty)
{
    if (!this->text.empty())
        tokenize();
}

Tokenizer::Tokenizer(const Tokenizer& other)
    : tokens(other.tokens)
    , text(other.text)
    , delimiters(delimitersOrDefault(other.delimiters))
    , skipEmpty(other.skipEmpty)
{
}

Tokenizer::~Tokenizer() = default;

void Tokenizer::tokenize()
{
    tokens.clear();
    // Offsets are 32-bit; a longer text is walked up to that length only.
    const size_t end = text.size() < UINT32_MAX ? text.size() : UINT32_MAX;
    bool inside = false;
    Token current = { 0, 0 };
    // Trace of "a,,b" with "," keeping empty tokens: a gives {0,1}, the first comma ends it, the
    // second pushes {2,0}, and b becomes {3,1}.
    for (size_t pos = 0; pos < end && text[pos] != '\0'; ++pos) {
        if (isDelimiter(text[pos])) {
            if (inside) {
                tokens.push_back(current);
                inside = false;
            } else if (!skipEmpty) {
                tokens.push_back({ static_cast<uint32_t>(pos), 0 });
            }
        } else if (inside) {
            ++current.length;
        } else {
            current = { static_cast<uint32_t>(pos), 1 };
            inside = true;
        }
    }
    if (inside)
        tokens.push_back(current);
}

unsigned Tokenizer::count() const { return static_cast<unsigned>(tokens.size()); }

std::string Tokenizer::get(unsigned i) const
{
    if (i >= tokens.size())
        return std::string();
    return text.substr(tokens[i].offset, tokens[i].length);
}

int Tokenizer::getInt(unsigned i) const
{
    if (i >= tokens.size())
        return 0;
    return readNumber<int>(get(i));
}

float Tokenizer::getFloat(unsigned i) const
{
    if (i >= tokens.size())
        return 0.0f;
    return readNumber<float>(get(i));
}

bool Tokenizer::isDelimiter(char c) const
{
    // NUL is never a delimiter, and a NUL in the set ends the set, so any characters after it are
    // ignored.
    if (c == '\0')
        return false;
    for (char d : delimiters) {
        if (d == '\0')
            return false;
        if (d == c)
            return true;
    }
    return false;
}

// The constructors and clear never leave the set empty.
char Tokenizer::firstDelimiter() const { return delimiters[0]; }

void Tokenizer::setText(const std::string& s)
{
    text = s;
    tokenize();
}

void Tokenizer::append(const std::string& s)
{
    text += firstDelimiter();
    text += s;
    tokenize();
}

void Tokenizer::replace(unsigned i, const std::string& s)
{
    if (i >= tokens.size()) {
        append(s);
        return;
    }
    const Token& t = tokens[i];
    // With "a b", replace(1, "xy") gives "a xy".
    text = text.substr(0, t.offset) + s + text.substr(t.offset + t.length);
    tokenize();
}

void Tokenizer::insert(unsigned i, const std::string& s)
{
    if (i >= tokens.size()) {
        append(s);
        return;
    }
    const Token& t = tokens[i];
    // The delimiter after s keeps it apart from token i: "a b" with insert(1, "x") gives "a x b".
    text = text.substr(0, t.offset) + s + firstDelimiter() + text.substr(t.offset);
    tokenize();
}

void Tokenizer::erase(unsigned i)
{
    if (i >= tokens.size())
        return;
    if (i + 1 == tokens.size()) {
        // What stays in front of the last token tokenises to the tokens
        // before it, so the list stays what the text gives.
        text.erase(tokens[i].offset);
        tokens.pop_back();
        return;
    }
    const uint32_t from = tokens[i].offset;
    // shift spans token i and the delimiters up to token i+1: for "a b c", erasing token 1 cuts "b
    // " and moves c from offset 4 to 2.
    const uint32_t shift = tokens[i + 1].offset - from;
    text.erase(from, shift);
    for (size_t k = i + 1; k < tokens.size(); ++k)
        tokens[k].offset -= shift;
    tokens.erase(tokens.begin() + i);
}

void Tokenizer::swap(unsigned i, unsigned j)
{
    const unsigned lo = i < j ? i : j;
    const unsigned hi = i < j ? j : i;
    if (hi >= tokens.size() || lo == hi)
        return;
    const Token a = tokens[lo];
    const Token b = tokens[hi];
    // The text between the two tokens is kept: "a,bb,c" with swap(0, 2) gives "c,bb,a".
    text = text.substr(0, a.offset) + get(hi)
        + text.substr(a.offset + a.length, b.offset - (a.offset + a.length)) + get(lo)
        + text.substr(b.offset + b.length);
    tokenize();
}

void Tokenizer::clear()
{
    text.clear();
    tokens.clear();
    delimiters = DEFAULT_DELIMITERS;
}
