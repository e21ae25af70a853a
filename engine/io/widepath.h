// Wide paths on Linux: conversion between wide-character strings (one code
// point per wchar_t) and the UTF-8 byte strings that the kernel takes as
// paths.
//
// File names on Linux are arbitrary bytes, not always valid UTF-8. Bytes
// that do not form valid UTF-8 become the code points U+DC80..U+DCFF (one per
// byte) when decoded, and those code points turn back into the same bytes
// when encoded, so a name read from a directory as a wide string names the
// same file again.
#pragma once

#include <string>

// Encodes a wide string as UTF-8 into out. False (out emptied) when the
// string holds a code point that has no encoding: a surrogate other than an
// escaped byte, or a value above U+10FFFF.
bool wideToUtf8(const std::wstring& wide, std::string& out);

// Decodes UTF-8 bytes into a wide string; never fails (see above).
std::wstring utf8ToWide(const std::string& bytes);
