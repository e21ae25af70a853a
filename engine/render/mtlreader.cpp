/*
 * Reads the first material of an MTL text into a Material and three path strings. Statements count
 * only between the first newmtl and the next one. Numeric statements write in place through a
 * float pointer into the caller's Material, and file statements write into the reader's own
 * strings.
 */
#include "engine/render/mtlreader.h"

#include "engine/debug/log.h"
#include "engine/render/modeltext.h"

namespace Engine::Render {

namespace {

// Writes the message with the file and line number, then the line itself.
void lineWarning(const char* message, const std::string& path, unsigned number, const std::string& line)
{
    Log::warning(LOG_HERE, message, path.c_str(), number);
    Log::warning(LOG_HERE, "Model.loadMtl: \"%s\"", line.c_str());
}

} // namespace

void MtlReader::parse(const std::string& text, const std::string& path, Material& material)
{
    const std::string directory = ModelText::directoryOf(path);
    ModelText statements(text);
    bool inMaterial = false;
    while (statements.next()) {
        const std::string& line = statements.getLine();
        const std::string& keyword = statements.getKeyword();
        if (keyword == "newmtl") {
            if (inMaterial) {
                Log::warning(LOG_HERE,
                    "Model.loadMtl: Znaleziono kolejny material \"%s\", przerywanie wczytywania",
                    line.c_str());
                // The second newmtl ends the walk; its values and everything after it are never
                // read.
                break;
            }
            Log::info(LOG_HERE, "Model.loadMtl: Znaleziono material \"%s\"", line.c_str());
            inMaterial = true;
            continue;
        }
        if (!inMaterial)
            continue;

        // Statement: the number of values it needs and where they go.
        unsigned needed = 0;
        float* target = nullptr;
        std::string* file = nullptr;
        // Each known keyword picks either a float target inside material or a string field; any
        // other keyword, such as illum, is skipped.
        if (keyword == "Ka") {
            needed = 3;
            target = material.ambient;
        } else if (keyword == "Kd") {
            needed = 3;
            target = material.diffuse;
        } else if (keyword == "Ks") {
            needed = 3;
            target = material.specular;
        } else if (keyword == "Ns") {
            needed = 1;
            target = &material.specularExponent;
        } else if (keyword == "d") {
            needed = 1;
            target = &material.transparency;
        } else if (keyword == "map_Kd") {
            needed = 1;
            file = &diffuseMap;
        } else if (keyword == "map_Bump") {
            needed = 1;
            file = &normalMap;
        } else if (keyword == "shader") {
            needed = 1;
            file = &shader;
        } else {
            continue;
        }
        // The word count includes the keyword, so Kd needs at least four words.
        if (statements.getWordCount() < needed + 1) {
            lineWarning("Model.loadMtl: Za malo parametrow [\"%s\":%u]", path, statements.getNumber(), line);
            continue;
        }
        // Past this block only the file statements remain. In "models/a.mtl", "map_Kd tex/a b.png"
        // becomes "models/tex/a b.png", and a later statement with the same keyword overwrites the
        // earlier one.
        if (target) {
            // All or nothing: "Kd 1 x 0" leaves all three diffuse values as they were.
            if (!statements.readFloats(1, needed, target))
                lineWarning("Model.loadMtl: Bledna liczba [\"%s\":%u]", path, statements.getNumber(), line);
            continue;
        }
        // Texture names may hold blanks: the rest of the line after the
        // keyword and one separator; the shader is the one word after it.
        const std::string name
            = keyword == "shader" ? statements.getWord(1) : ModelText::restOfLine(line, false);
        *file = directory + name;
    }
    // Logged once after the walk; values for statements the file lacked are whatever the material
    // already held.
    Log::debug(LOG_HERE,
        "[ambient %.2f %.2f %.2f][diffuse %.2f %.2f %.2f][specular %.2f %.2f %.2f][specular exp %f]"
        "[transparency %f]",
        material.ambient[0], material.ambient[1], material.ambient[2], material.diffuse[0],
        material.diffuse[1], material.diffuse[2], material.specular[0], material.specular[1],
        material.specular[2], material.specularExponent, material.transparency);
}

} // namespace Engine::Render
