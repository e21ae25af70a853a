// ShaderSource: the vertex and fragment texts of a shader, read from source
// files.
//
// A source file is GLSL cut into sections by the engine's own directives:
//   #pragma dravnoke vertex        the lines that follow are vertex code
//   #pragma dravnoke fragment      the lines that follow are fragment code
//   #pragma dravnoke include PATH  PATH (relative to this file) stands here
// When the named file does not exist, "<name>.vs" (starting in the vertex
// section) and "<name>.fs" (starting in the fragment section) are read
// instead. Empty lines are dropped; every other line is copied with a "\n".
// Includes nest at most MAX_DEPTH deep.
//
// Files come through callbacks, so the preprocessing needs no GL and no
// resource layer; it writes its log lines under the "Shader.load" name.
#pragma once

#include <functional>
#include <string>

namespace Engine {
namespace Render {

class ShaderSource {
public:
    enum Section { VERTEX = 0, FRAGMENT = 1 };

    static const int MAX_DEPTH = 32;

    // True when a file of that name can be read.
    using Exists = std::function<bool(const std::string& path)>;
    // Fills the text of a file; false when it cannot be read.
    using Reader = std::function<bool(const std::string& path, std::string* text)>;

    ShaderSource(Exists exists, Reader reader);

    // Empties both sections and reads the sources of a shader path, with the
    // ".vs"/".fs" fallback; false (and a log line) at the first failure.
    bool load(const std::string& path);
    // Processes one file into the sections, starting in the given section,
    // `depth` files below the top one.
    bool process(const std::string& path, int section, int depth);

    std::string vertex;
    std::string fragment;

private:
    std::string& text(int section) { return section == VERTEX ? vertex : fragment; }

    Exists exists;
    Reader reader;
};

} // namespace Render
} // namespace Engine
