// PngWriter: encodes tiny PNG files for tests (8 bits per channel, no
// interlacing, filter 0 on every row), so decoding tests need no committed
// binaries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace PngWriter {

enum ColorType { GREY = 0, RGB = 2, GREY_ALPHA = 4, RGBA = 6 };

// The PNG file of width x height pixels of the given colour type; `pixels`
// holds the rows top to bottom, channels per pixel as the type says.
std::string encode(int width, int height, ColorType type, const std::vector<uint8_t>& pixels);

} // namespace PngWriter
