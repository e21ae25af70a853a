#include "engine/render/shadersource.h"

#include "engine/debug/log.h"

#include <utility>
#include <vector>

namespace Engine {
namespace Render {

namespace {

// Splits at any of the delimiters, skipping empty pieces.
std::vector<std::string> split(const std::string& text, const char* delimiters)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(delimiters, start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// The directory of a path, up to and including its last "/".
std::string directoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

ShaderSource::ShaderSource(Exists exists, Reader reader)
    : exists(std::move(exists))
    , reader(std::move(reader))
{
}

bool ShaderSource::load(const std::string& path)
{
    vertex.clear();
    fragment.clear();
    if (exists(path))
        return process(path, VERTEX, 0);
    return process(path + ".vs", VERTEX, 0) && process(path + ".fs", FRAGMENT, 0);
}

bool ShaderSource::process(const std::string& path, int section, int depth)
{
    if (depth > MAX_DEPTH)
        return false;
    Log::debug(LOG_HERE, "Shader.load: [%2d: %s] ", depth, path.c_str());

    std::string source;
    if (!reader(path, &source)) {
        Log::error(LOG_HERE, "Shader.load: Nie udalo sie wczytac \"%s\"", path.c_str());
        return false;
    }
    Log::debug(LOG_HERE, "Shader.load: [%2d: %s] Wczytano kod shadera", depth, path.c_str());

    const std::vector<std::string> lines = split(source, "\n\r");
    for (size_t number = 0; number < lines.size(); ++number) {
        const std::string& line = lines[number];
        if (line[0] == '#') {
            const std::vector<std::string> words = split(line, " \t");
            if (words.size() >= 2 && words[0] == "#pragma" && words[1] == "dravnoke") {
                const std::string kind = words.size() >= 3 ? words[2] : std::string();
                if (kind == "vertex") {
                    section = VERTEX;
                } else if (kind == "fragment") {
                    section = FRAGMENT;
                } else if (kind == "include") {
                    if (words.size() < 4) {
                        Log::error(LOG_HERE, "Shader.load: [%2d: %s] Nie podano sciezki do pliku (linia %u)",
                            depth, path.c_str(), static_cast<unsigned>(number));
                        return false;
                    }
                    const std::string included = directoryOf(path) + words[3];
                    Log::debug(LOG_HERE, "Shader.load: [%2d: %s][include \"%s\"]", depth, path.c_str(),
                        included.c_str());
                    if (!process(included, section, depth + 1))
                        return false;
                }
                continue;
            }
        }
        std::string& out = text(section);
        out += line;
        out += '\n';
    }
    return true;
}

} // namespace Render
} // namespace Engine
