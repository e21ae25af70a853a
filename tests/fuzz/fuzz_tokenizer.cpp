// Splits arbitrary bytes with the Tokenizer and runs every edit on the
// tokens. Input: one flag byte (bit 0 skips empty tokens), the delimiter set
// up to the first newline, then the text.
#include "engine/utils/tokenizer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t newline = rest.find('\n');
    const std::string delimiters = newline == std::string::npos ? std::string() : rest.substr(0, newline);
    const std::string text = newline == std::string::npos ? rest : rest.substr(newline + 1);

    Tokenizer t(text, delimiters, (flags & 1) != 0);
    const unsigned n = t.count();
    for (unsigned i = 0; i <= n; ++i) {
        t.get(i);
        t.getInt(i);
        t.getFloat(i);
    }
    // Every edit must keep the positions inside the text.
    Tokenizer edited(t);
    edited.swap(flags % (n + 1), n / 2);
    edited.replace(n / 3, "r");
    edited.insert(n / 2, "i");
    edited.erase(flags % (n + 2));
    edited.erase(edited.count() ? edited.count() - 1 : 0);
    for (unsigned i = 0; i < edited.count(); ++i) {
        if (edited.get(i).size() > edited.getText().size())
            std::abort();
    }
    edited.append("a");
    edited.clear();
    return 0;
}
