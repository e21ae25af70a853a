#include "engine/render/shadersource.h"

#include "engine/debug/log.h"
#include "engine/utils/tokenizer.h"

#include <utility>

namespace Engine {
namespace Render {

namespace {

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

    Tokenizer lines(source, "\n\r", true);
    Tokenizer words(true);
    for (unsigned number = 0; number < lines.count(); ++number) {
        const std::string line = lines.get(number);
        if (line[0] == '#') {
            words.setText(line);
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
                    const std::string included = directoryOf(path) + words.get(3);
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
