/*
 * Builds a GL program from a shader source file. The ShaderSource reads the file through the
 * resource layer, each of its two sections is compiled on its own, and the two are linked into the
 * program the Shader holds. Every failure is logged, with the compiler's lines mapped back to
 * places in the source file, and leaves program at 0. load() calls clear() first, so the renderer
 * forgets the old program before a new one can take its id.
 */
#include "engine/render/shader.h"

#include "engine/debug/log.h"
#include "engine/io/resource.h"
#include "engine/render/opengl.h"
#include "engine/render/render.h"
#include "engine/render/shadersource.h"

#include <cstring>
#include <memory>
#include <vector>

namespace Engine::Render {

namespace {

// Writes a GL info log line by line as "Shader.load: <line>", each line's
// place in a compiled section turned into the source file and its line.
void logLines(const std::vector<char>& log, const ShaderSource* source = nullptr, int section = 0)
{
    // The buffer is taken whole and split on CR or LF, so "a\r\nb" gives "a", an empty piece and
    // "b"; the empty piece is skipped below.
    std::string text(log.data(), log.size());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // The log is NUL-terminated inside its reported length.
        line.resize(std::strlen(line.c_str()));
        if (!line.empty())
            Log::error(LOG_HERE, "Shader.load: %s", (source ? source->locate(section, line) : line).c_str());
        // Steps over exactly one separator; once end reaches the text's size, start passes it and
        // the loop ends.
        start = end + 1;
    }
}

// Compiles one section; 0 (after its lines) when it does not compile.
GLuint compile(GLenum kind, const ShaderSource& source, int section)
{
    GLuint shader = glCreateShader(kind);
    // The pointer belongs to the source's string, so it stays valid only while source lives; it is
    // used before compile returns.
    const GLchar* text = source.text(section).c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    GLint length = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The log length is read before the status check so the failure path can size its buffer; a
    // zero length gives an empty log, and nothing past the general error line is written.
    if (status == GL_TRUE)
        return shader;
    std::vector<char> log(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        glGetShaderInfoLog(shader, length, nullptr, log.data());
    Log::error(LOG_HERE, "Shader.load: Nie udalo sie skompilowac shadera");
    logLines(log, &source, section);
    glDeleteShader(shader);
    return 0;
}

// These adapters let ShaderSource read files through the resource layer without depending on it.
bool resourceExists(const std::string& path) { return Resource::exists(path); }

bool readResource(const std::string& path, std::string* text) { return Resource::readAll(path, *text); }

} // namespace

Shader::~Shader() { clear(); }

bool Shader::load(const std::string& path)
{
    const std::string vertexPath = path + ".vs";
    const std::string fragmentPath = path + ".fs";
    // Clearing first deletes the old program and makes the renderer forget it, even when this load
    // then fails.
    clear();
    // Old errors of other code must not count as this load's.
    OpenGL::dropErrors();
    Log::info(LOG_HERE, "Shader.load: Wczytywanie \"%s\"", path.c_str());

    ShaderSource source(resourceExists, readResource);
    if (!source.load(path))
        return false;

    // Both halves are compiled even when the vertex half fails, so the errors of both sections are
    // logged in one load.
    GLuint vertex = compile(GL_VERTEX_SHADER, source, ShaderSource::VERTEX);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, source, ShaderSource::FRAGMENT);
    if (vertex == 0 || fragment == 0) {
        // Neither half is of use without the other.
        if (vertex != 0)
            glDeleteShader(vertex);
        if (fragment != 0)
            glDeleteShader(fragment);
        return false;
    }

    program = glCreateProgram();
    // Errors were dropped before loading, so a pending error here comes from the compiles or the
    // create.
    GLenum error = glGetError();
    if (program == 0 || error != GL_NO_ERROR) {
        Log::error(LOG_HERE, "Shader.load: Nie udalo sie utworzyc programu");
        Log::error(LOG_HERE, "Shader.load: %s", OpenGL::errorText(error));
        if (program != 0)
            glDeleteProgram(program);
        program = 0;
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }

    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Once linked, the program keeps its executable code, so the shader objects are detached and
    // deleted at once, whether or not the link worked.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);

    error = glGetError();
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (error != GL_NO_ERROR || linked != GL_TRUE) {
        Log::error(LOG_HERE, "Shader.load: Linkowanie programu nie powiodlo sie \"%s\", \"%s\"",
            vertexPath.c_str(), fragmentPath.c_str());
        if (error != GL_NO_ERROR) {
            Log::error(LOG_HERE, "Shader.load: %s", OpenGL::errorText(error));
        } else {
            // No GL error: the linker's own log tells what went wrong.
            GLint length = 0;
            glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
            std::vector<char> log(length > 0 ? static_cast<size_t>(length) : 0, '\0');
            if (length > 0)
                glGetProgramInfoLog(program, length, nullptr, log.data());
            if (std::strlen(log.empty() ? "" : log.data()) == 0)
                Log::error(LOG_HERE, "Shader.load: %s", OpenGL::errorText(error));
            else
                logLines(log);
        }
        glDeleteProgram(program);
        // Back to 0, so a later clear() or the destructor does not delete this id again.
        program = 0;
        return false;
    }

    Log::ok(LOG_HERE, "Shader.load: Shader \"%s\" gotowy [GLid: %u]", path.c_str(), program);
    return true;
}

void Shader::clear()
{
    Log::debug(LOG_HERE, "Shader.clear: Czyszczenie shadera: [program: %u] [uniforms: %u]", program,
        static_cast<unsigned>(cache.size()));
    if (program != 0) {
        // The renderer must not take a program made later in this object, or
        // a shader made later at its address, for the one it made current.
        Render::getInstance()->forgetShader(this);
        glDeleteProgram(program);
    }
    program = 0;
    cache.clear();
}

int Shader::getUniformLocation(const std::string& name)
{
    // A hit answers without GL; misses that return a negative location are not stored, so an
    // absent uniform is asked of GL on every call.
    auto found = cache.find(name);
    if (found != cache.end())
        return found->second;
    GLint location = glGetUniformLocation(program, name.c_str());
    if (location < 0)
        return location;
    cache[name] = location;
    return location;
}

GLuint Shader::getUniformBlockIndex(const std::string& name)
{
    auto found = cache.find(name);
    if (found != cache.end())
        return static_cast<GLuint>(found->second);
    GLuint index = glGetUniformBlockIndex(program, name.c_str());
    if (index == GL_INVALID_INDEX)
        return index;
    // Block indices share the map with locations, stored as int32_t and cast back to GLuint on a
    // hit.
    cache[name] = static_cast<int32_t>(index);
    return index;
}

} // namespace Engine::Render
