#include "engine/utils/inifile.h"

#include "engine/io/filesystem.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

// Only this many leading characters are searched for the "=" of a pair.
constexpr size_t KEY_SEARCH_LIMIT = 1024;

std::string sectionName(const std::string& line)
{
    const size_t close = line.find(']', 1);
    if (close == std::string::npos)
        return line.substr(1);
    return line.substr(1, close - 1);
}

// Splits a pair line; false for a line that holds no pair.
bool splitPair(const std::string& line, std::string& key, std::string& value)
{
    const size_t end = line.size() < KEY_SEARCH_LIMIT ? line.size() : KEY_SEARCH_LIMIT;
    size_t split = std::string::npos;
    for (size_t i = 1; i < end; ++i) {
        if (line[i] == '=') {
            split = i;
            break;
        }
    }
    if (split == std::string::npos) {
        if (line.size() <= KEY_SEARCH_LIMIT)
            return false;
        split = KEY_SEARCH_LIMIT;
    }
    key = line.substr(0, split);
    value = line.substr(split + 1);
    return true;
}

struct FileCloser {
    void operator()(FILE* file) const { fclose(file); }
};

// Reads a stream line by line, as std::getline does: a line ends at "\n",
// which is dropped, and a last line without one counts.
class LineReader {
public:
    LineReader() = default;
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader() { free(buffer); }

    bool next(FILE* file, std::string& line)
    {
        const ssize_t length = getline(&buffer, &capacity, file);
        if (length < 0) {
            // The end of the file, a read error or a line too long for memory.
            error = ferror(file) != 0 || feof(file) == 0;
            return false;
        }
        line.assign(buffer, size_t(length));
        if (!line.empty() && line.back() == '\n')
            line.pop_back();
        return true;
    }
    // The last next() stopped before the end of the file.
    bool failed() const { return error; }

private:
    char* buffer = nullptr;
    size_t capacity = 0;
    bool error = false;
};

} // namespace

IniFile::IniFile()
    : cursor(values.end())
{
}

IniFile::IniFile(const IniFile& other)
    : values(other.values)
    , cursor(values.end())
{
}

IniFile& IniFile::operator=(const IniFile& other)
{
    if (this != &other) {
        values = other.values;
        cursor = values.end();
    }
    return *this;
}

bool IniFile::load(const std::string& path, const std::string& section)
{
    // Only a regular file is read: a directory is refused like a missing
    // file, and so is a named pipe, which would wait for a writer for ever.
    std::unique_ptr<FILE, FileCloser> in(openRegularFile(path));
    if (!in)
        return false;

    Values loaded;
    bool inSection = false;
    std::string line, key, value;
    LineReader reader;
    while (reader.next(in.get(), line)) {
        if (!line.empty() && line[0] == ';')
            continue;
        const bool header = !line.empty() && line[0] == '[';
        if (!inSection) {
            if (header)
                inSection = sectionName(line) == section;
            continue;
        }
        if (header)
            break;
        if (splitPair(line, key, value))
            loaded[key] = value;
    }
    if (reader.failed())
        return false;

    values.swap(loaded);
    cursor = values.end();
    return true;
}

bool IniFile::save(const std::string& path, const std::string& firstLine) const
{
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    if (!out.is_open())
        return false;
    out << firstLine << '\n';
    for (const auto& pair : values)
        out << pair.first << '=' << pair.second << '\n';
    out.close();
    return !out.fail();
}

bool IniFile::first(std::string& key, std::string& value)
{
    cursor = values.begin();
    if (cursor == values.end())
        return false;
    key = cursor->first;
    value = cursor->second;
    return true;
}

bool IniFile::next(std::string& key, std::string& value)
{
    if (cursor == values.end())
        return false;
    ++cursor;
    if (cursor == values.end())
        return false;
    key = cursor->first;
    value = cursor->second;
    return true;
}

void IniFile::get(const std::string& key, std::string& value) { value = values[key]; }

std::string IniFile::get(const std::string& key) { return values[key]; }

void IniFile::set(const std::string& key, const std::string& value) { values[key] = value; }

void IniFile::clear()
{
    values.clear();
    cursor = values.end();
}
