/*
 * Turns shader source files into one vertex text and one fragment text, and remembers for every
 * line it emits the file and line it came from. load resets the state and calls process, either
 * for one file or for the ".vs"/".fs" pair. process reads each file through the reader, cuts it
 * with splitLines, and follows include directives by calling itself with depth + 1. Every other
 * line goes into the current section together with an Origin. The file and byte counters are
 * shared by the whole recursion of one load, and locate reads the origins of the last load.
 */
#include "engine/render/shadersource.h"

#include "engine/debug/log.h"
#include "engine/utils/tokenizer.h"

#include <cctype>
#include <cstring>
#include <utility>

namespace Engine::Render {

namespace {

// The directory of a path, up to and including its last "/".
std::string directoryOf(const std::string& path)
{
    // No slash gives an empty directory, so an include from "a.glsl" uses its path as written;
    // "shader/a.glsl" gives "shader/".
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

struct Line {
    std::string text;
    unsigned number; // from 1, as an editor counts: "\r\n", "\n" and a lone "\r" each end one
};

// The text cut at every "\n" and "\r" with the empty pieces dropped, up to
// the first NUL (as a Tokenizer on "\n\r" cuts it), each piece with its line.
std::vector<Line> splitLines(const std::string& text)
{
    std::vector<Line> lines;
    unsigned number = 1;
    size_t start = 0;
    // strlen stops at the first NUL, so any text after an embedded NUL is ignored. The loop runs
    // to end inclusive so that the last piece is kept even without a trailing break.
    const size_t end = std::strlen(text.c_str());
    for (size_t at = 0; at <= end; ++at) {
        const bool breaks = at == end || text[at] == '\n' || text[at] == '\r';
        if (!breaks)
            continue;
        if (at > start)
            lines.push_back(Line { text.substr(start, at - start), number });
        if (at < end && (text[at] == '\n' || at + 1 == end || text[at + 1] != '\n'))
            ++number;
        start = at + 1;
    }
    return lines;
}

// The digits at `at` as a number (at most 9 of them); `at` moves past them.
bool readNumber(const std::string& text, size_t& at, unsigned long& value)
{
    const size_t first = at;
    value = 0;
    // At most nine digits keep value below 10^9. A longer run stops after nine, and the caller
    // then finds a digit where it expects a separator.
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - first < 9)
        value = value * 10 + static_cast<unsigned long>(text[at++] - '0');
    return at > first;
}

} // namespace

ShaderSource::ShaderSource(Exists exists, Reader reader)
    : exists(std::move(exists))
    , reader(std::move(reader))
{
}

bool ShaderSource::load(const std::string& path)
{
    // Every field is reset, so the texts, origins and counters describe only this load.
    vertex.clear();
    fragment.clear();
    files.clear();
    origins[VERTEX].clear();
    origins[FRAGMENT].clear();
    filesRead = 0;
    bytesRead = 0;
    if (exists(path))
        return process(path, VERTEX, 0);
    if (!exists(path + ".vs") && !exists(path + ".fs")) {
        // No form of the shader exists: it is missing under the name asked for.
        Log::error(LOG_HERE, "Shader.load: Nie udalo sie wczytac \"%s\"", path.c_str());
        return false;
    }
    // When only one of the pair exists, the other fails in the reader with a log line. && skips
    // the fragment file once the vertex file has failed.
    return process(path + ".vs", VERTEX, 0) && process(path + ".fs", FRAGMENT, 0);
}

bool ShaderSource::process(const std::string& path, int section, int depth)
{
    if (depth > MAX_DEPTH)
        return false;
    Log::debug(LOG_HERE, "Shader.load: [%2d: %s] ", depth, path.c_str());

    // A file is counted before it is read and its bytes after, so the file that crosses MAX_BYTES
    // is read but none of its text is used.
    if (filesRead >= MAX_FILES)
        return overBudget(path, depth);
    ++filesRead;
    std::string source;
    if (!reader(path, &source)) {
        Log::error(LOG_HERE, "Shader.load: Nie udalo sie wczytac \"%s\"", path.c_str());
        return false;
    }
    bytesRead += source.size();
    if (bytesRead > MAX_BYTES)
        return overBudget(path, depth);
    Log::debug(LOG_HERE, "Shader.load: [%2d: %s] Wczytano kod shadera", depth, path.c_str());

    // A path gets one entry in files however often it is included.
    const unsigned file = fileIndex(path);
    const std::vector<Line> lines = splitLines(source);
    Tokenizer words(true);
    for (unsigned number = 0; number < lines.size(); ++number) {
        const Line& line = lines[number];
        // splitLines drops empty pieces, so every line has a first character.
        if (line.text[0] == '#') {
            words.setText(line.text);
            if (words.count() >= 2 && words.get(0) == "#pragma" && words.get(1) == "dravnoke") {
                const std::string kind = words.get(2);
                if (kind == "vertex") {
                    section = VERTEX;
                } else if (kind == "fragment") {
                    section = FRAGMENT;
                } else if (kind == "include") {
                    if (words.count() < 4) {
                        Log::error(LOG_HERE, "Shader.load: [%2d: %s] Nie podano sciezki do pliku (linia %u)",
                            depth, path.c_str(), number);
                        return false;
                    }
                    // Relative to the including file, not the top one: "shader/a.glsl" including
                    // "lib/b.glsl" reads "shader/lib/b.glsl".
                    const std::string included = directoryOf(path) + words.get(3);
                    Log::debug(LOG_HERE, "Shader.load: [%2d: %s][include \"%s\"]", depth, path.c_str(),
                        included.c_str());
                    if (!process(included, section, depth + 1))
                        return false;
                }
                continue;
            }
        }
        std::string& out = section == VERTEX ? vertex : fragment;
        out += line.text;
        out += '\n';
        // One entry per appended line, so entry i belongs to line i + 1 of that section's text,
        // which locate relies on.
        origins[section].push_back(Origin { file, line.number });
    }
    return true;
}

std::string ShaderSource::locate(int section, const std::string& message) const
{
    size_t at = 0;
    // At most one prefix can match; at is where the source string's number starts.
    for (const char* prefix : { "ERROR: ", "WARNING: " })
        if (message.compare(0, std::strlen(prefix), prefix) == 0)
            at = std::strlen(prefix);
    // The source string's number, then ":line" or "(line)".
    size_t end = at;
    unsigned long number = 0;
    unsigned long line = 0;
    if (!readNumber(message, end, number) || end >= message.size()
        || (message[end] != ':' && message[end] != '('))
        return message;
    const char separator = message[end++];
    if (!readNumber(message, end, line))
        return message;
    if (separator == '(') {
        if (end >= message.size() || message[end] != ')')
            return message;
        ++end;
    }
    // Any section other than VERTEX reads the fragment origins. The source string's number is read
    // but not compared with anything.
    const std::vector<Origin>& lines = origins[section == VERTEX ? VERTEX : FRAGMENT];
    if (line < 1 || line > lines.size())
        return message;
    const Origin& origin = lines[line - 1];
    return message.substr(0, at) + files[origin.file] + ":" + std::to_string(origin.line)
        + message.substr(end);
}

unsigned ShaderSource::fileIndex(const std::string& path)
{
    for (unsigned i = 0; i < files.size(); ++i)
        if (files[i] == path)
            return i;
    files.push_back(path);
    return static_cast<unsigned>(files.size() - 1);
}

bool ShaderSource::overBudget(const std::string& path, int depth) const
{
    Log::error(LOG_HERE, "Shader.load: [%2d: %s] Za duzo kodu shadera (najwyzej %u plikow i %u kB)", depth,
        path.c_str(), MAX_FILES, MAX_BYTES / 1024);
    return false;
}

} // namespace Engine::Render
