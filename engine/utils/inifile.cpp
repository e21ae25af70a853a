#include "engine/utils/inifile.h"

#include <fstream>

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
    std::ifstream in(path);
    // A directory opens as a stream too, but its first read fails.
    if (!in.is_open() || (in.peek(), in.bad()))
        return false;

    Values loaded;
    bool inSection = false;
    std::string line, key, value;
    while (std::getline(in, line)) {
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
    if (in.bad())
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
