/*
 * Converts between wide strings and UTF-8 with a lossless escape for bytes that are not UTF-8.
 * utf8ToWide decodes each valid sequence through decodeOne and turns every other byte b into the
 * code point 0xDC00 + b; wideToUtf8 writes those code points back as the single byte. Since any
 * byte below 0x80 decodes on its own, escapes always lie in 0xDC80..0xDCFF.
 */
#include "engine/io/widepath.h"

#include <cstdint>

// Code points above U+FFFF are kept as single wchar_t values, not as surrogate pairs, which needs
// a wchar_t of at least 32 bits.
static_assert(sizeof(wchar_t) >= 4, "wide paths need wchar_t to hold every code point");

namespace {

// Bytes that are not valid UTF-8 are carried as lone low surrogates.
constexpr uint32_t ESCAPE_FIRST = 0xDC80;
constexpr uint32_t ESCAPE_LAST = 0xDCFF;

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence at bytes[i] and its code point, or 0
// when the bytes there are no valid sequence (overlong forms, surrogates and
// values above U+10FFFF included).
size_t decodeOne(const std::string& bytes, size_t i, uint32_t& code)
{
    const size_t left = bytes.size() - i;
    const unsigned char c0 = static_cast<unsigned char>(bytes[i]);
    if (c0 < 0x80) {
        code = c0;
        return 1;
    }
    size_t length;
    uint32_t min;
    if ((c0 & 0xE0) == 0xC0) {
        length = 2;
        min = 0x80;
        code = c0 & 0x1F;
    } else if ((c0 & 0xF0) == 0xE0) {
        length = 3;
        min = 0x800;
        code = c0 & 0x0F;
    } else if ((c0 & 0xF8) == 0xF0) {
        length = 4;
        min = 0x10000;
        code = c0 & 0x07;
    } else {
        return 0;
    }
    // A lead byte near the end without enough bytes after it forms no sequence; it is escaped, and
    // each following byte is then decoded or escaped on its own.
    if (left < length)
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char c = static_cast<unsigned char>(bytes[i + k]);
        if (!isContinuation(c))
            return 0;
        code = (code << 6) | (c & 0x3F);
    }
    // Example: C0 80 gives code 0, below the 0x80 minimum for two bytes, so it is overlong; C0 is
    // escaped, and 80 on its own, a bare continuation byte, is escaped as well.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

bool wideToUtf8(const std::wstring& wide, std::string& out)
{
    out.clear();
    out.reserve(wide.size());
    for (wchar_t w : wide) {
        const uint32_t code = static_cast<uint32_t>(w);
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code >= ESCAPE_FIRST && code <= ESCAPE_LAST) {
            out += static_cast<char>(code - 0xDC00);
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            out.clear();
            return false;
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code <= 0x10FFFF) {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out.clear();
            return false;
        }
    }
    return true;
}

std::wstring utf8ToWide(const std::string& bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        uint32_t code = 0;
        const size_t length = decodeOne(bytes, i, code);
        if (length == 0) {
            // Only one byte is consumed, so decoding resumes at the very next byte and a valid
            // sequence right after a stray byte is kept.
            out += static_cast<wchar_t>(0xDC00 + static_cast<unsigned char>(bytes[i]));
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(code);
        i += length;
    }
    return out;
}
