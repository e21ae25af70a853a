// Test helpers for the interface texts: the Windows-1250 bytes of a UTF-8
// text (only the Polish letters the game uses; any other letter outside
// ASCII fails the test), and the checks that a table holds no UTF-8.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace TextBytes {

struct Letter {
    unsigned codePoint;
    unsigned char byte;
};

// The letters of the game's texts and their Windows-1250 bytes.
constexpr Letter LETTERS[] = {
    { 0x0105, 0xB9 }, // ą
    { 0x0107, 0xE6 }, // ć
    { 0x0119, 0xEA }, // ę
    { 0x0142, 0xB3 }, // ł
    { 0x0144, 0xF1 }, // ń
    { 0x00F3, 0xF3 }, // ó
    { 0x015B, 0x9C }, // ś
    { 0x017A, 0x9F }, // ź
    { 0x017C, 0xBF }, // ż
    { 0x0141, 0xA3 }, // Ł
    { 0x015A, 0x8C }, // Ś
};

inline bool isLetterByte(unsigned char byte)
{
    for (const Letter& letter : LETTERS) {
        if (letter.byte == byte)
            return true;
    }
    return false;
}

// The UTF-8 text in Windows-1250; a byte sequence that is not ASCII or one
// of LETTERS adds a failure and comes out as '?'.
inline std::string windows1250(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        unsigned codePoint = 0;
        if ((lead & 0xE0) == 0xC0 && i + 1 < utf8.size())
            codePoint = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
        unsigned char byte = 0;
        for (const Letter& letter : LETTERS) {
            if (letter.codePoint == codePoint)
                byte = letter.byte;
        }
        if (byte == 0) {
            ADD_FAILURE() << "no Windows-1250 letter for the UTF-8 bytes at " << i << " of \"" << utf8
                          << "\"";
            out += '?';
            i += 1;
            continue;
        }
        out += static_cast<char>(byte);
        i += 2;
    }
    return out;
}

// The bytes as hex, for failure messages: text with its letters unreadable
// in a terminal.
inline std::string hex(const std::string& bytes)
{
    std::string out;
    char buffer[4];
    for (unsigned char byte : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02x ", byte);
        out += buffer;
    }
    return out;
}

// The first position at which a UTF-8 multi-byte sequence (a lead byte
// followed by its continuation bytes) starts, or npos.
inline size_t findUtf8Sequence(const std::string& bytes)
{
    auto continuation = [&](size_t at) {
        return at < bytes.size() && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        int tail = 0;
        if (b >= 0xC2 && b <= 0xDF)
            tail = 1;
        else if (b >= 0xE0 && b <= 0xEF)
            tail = 2;
        else if (b >= 0xF0 && b <= 0xF4)
            tail = 3;
        bool sequence = tail > 0;
        for (int k = 1; k <= tail; ++k)
            sequence = sequence && continuation(i + static_cast<size_t>(k));
        if (sequence)
            return i;
    }
    return std::string::npos;
}

// What every interface text may hold: line breaks, printable ASCII and the
// Windows-1250 bytes of LETTERS, and no UTF-8 sequence.
inline void expectFontBytes(const std::string& text, const std::string& name)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        const bool allowed = b == '\n' || (b >= 32 && b < 127) || isLetterByte(b);
        EXPECT_TRUE(allowed) << name << ": byte " << int(b) << " at " << i;
    }
    EXPECT_EQ(std::string::npos, findUtf8Sequence(text)) << name << ": " << hex(text);
}

} // namespace TextBytes
