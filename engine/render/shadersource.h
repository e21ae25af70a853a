// ShaderSource: the vertex and fragment texts of a shader, read from source
// files, with the file and line each of their lines came from.
//
// A source file is GLSL cut into sections by the engine's own directives:
//   #pragma dravnoke vertex        the lines that follow are vertex code
//   #pragma dravnoke fragment      the lines that follow are fragment code
//   #pragma dravnoke include PATH  PATH (relative to this file) stands here
// When the named file does not exist, "<name>.vs" (starting in the vertex
// section) and "<name>.fs" (starting in the fragment section) are read
// instead; when neither exists either, the shader is missing under its own
// name. Empty lines are dropped; every other line is copied with a "\n".
// Includes nest at most MAX_DEPTH deep, and one shader reads at most
// MAX_FILES files and MAX_BYTES bytes, counting a file each time it is
// included, so includes that multiply cannot make the work explode.
//
// The compiler numbers the lines of the texts it is given; locate turns such
// a place in one of its messages back into the file and line the user wrote.
//
// Files come through callbacks, so the preprocessing needs no GL and no
// resource layer; it writes its log lines under the "Shader.load" name.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Engine::Render {

class ShaderSource {
public:
    enum Section { VERTEX = 0, FRAGMENT = 1 };

    static constexpr int MAX_DEPTH = 32;
    static constexpr unsigned MAX_FILES = 1024;
    static constexpr unsigned MAX_BYTES = 1u << 20;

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

    // A compiler message about the section's text ("0:12(5): error: ..." as
    // Mesa writes it, "0(12) : ..." or "ERROR: 0:12: ..." as others do) with
    // its place turned into the source file and that file's own line,
    // counted from 1 as an editor counts them ("shader/a.glsl:7(5): error:
    // ..."). Any other message comes back unchanged.
    std::string locate(int section, const std::string& message) const;

    const std::string& text(int section) const { return section == VERTEX ? vertex : fragment; }

    std::string vertex;
    std::string fragment;

private:
    // Where a line of a section came from.
    struct Origin {
        unsigned file; // index into files
        unsigned line; // from 1, blank lines counted
    };

    // The index of a path in files, added when new.
    unsigned fileIndex(const std::string& path);
    // The line of a shader that would read more than MAX_FILES files or
    // MAX_BYTES bytes; false.
    bool overBudget(const std::string& path, int depth) const;

    Exists exists;
    Reader reader;
    std::vector<std::string> files;
    std::vector<Origin> origins[2];
    unsigned filesRead = 0;
    size_t bytesRead = 0;
};

} // namespace Engine::Render
