// IniFile: the key=value pairs of one section of an INI-style text file.
//
// load reads one section; save writes the pairs back out after a first line
// of the caller's choice. Lines are taken as they are (no trimming; a CR
// before the line end stays part of the line). ";" at the start of a line
// makes a comment, "[" a section header (the name runs to the first "]" or
// the end of the line). In a pair the key ends at the first "=" at index 1
// or later; only the first 1024 characters are searched for it, and a longer
// line without "=" there splits as though index 1024 held one. Lines
// without "=" are ignored. load reads regular files only (anything else,
// a named pipe included, is refused at once, see openRegularFile in
// engine/io/filesystem.h); save writes through a standard file stream.
// Logs nothing.
#pragma once

#include <map>
#include <string>

class IniFile {
public:
    IniFile();
    // Copies hold the same pairs; their cursor starts at the end.
    IniFile(const IniFile& other);
    IniFile& operator=(const IniFile& other);

    // Reads the pairs of the section. False when the file cannot be read or
    // is no regular file, and then the pairs are unchanged; true otherwise, also when the
    // section does not occur.
    bool load(const std::string& path, const std::string& section);
    // Writes firstLine, then every pair in key order as "key=value", each
    // ending in "\n". True only when every step succeeded.
    bool save(const std::string& path, const std::string& firstLine) const;

    // Walks the pairs in key order; false when there is no (further) pair.
    bool first(std::string& key, std::string& value);
    bool next(std::string& key, std::string& value);

    // A missing key is created with an empty value.
    void get(const std::string& key, std::string& value);
    std::string get(const std::string& key);
    void set(const std::string& key, const std::string& value);
    void clear();

private:
    using Values = std::map<std::string, std::string>;

    Values values;
    Values::iterator cursor;
};
