// Resource: file contents by name, from plain files or resource archives.
//
// A name is either a plain path relative to the working directory ("/"
// separators) or "archive:entry", the archive's file name (or a link name),
// a colon and the entry's path inside it; that archive opens on first use.
// Archives can also be included into a search list: a plain name is looked
// for in the included archives, in the order of inclusion, before the disk.
// A name that holds a ':' anywhere is never read as a plain file.
//
// The tables (opened archives, names, search list, last size) are
// process-wide; archives stay open until Resource::clear. Main thread only.
//
// Needs: ResourceFile, IniFile (include lists), listDirectory, the log, SDL2.
#pragma once

#include <cstdint>
#include <string>

class ResourceFile;
struct SDL_RWops;

class Resource {
public:
    // The resource's bytes in a new[] array with a NUL byte after the last;
    // the caller frees it with delete[]. Null when it is missing or cannot be
    // read (a missing plain file writes no log line).
    static char* read(const std::string& name);
    // The whole resource as bytes (the string's size is the resource's),
    // through read(); false, with `bytes` emptied, when it is missing or
    // cannot be read. Callers use this rather than read() and getSize().
    static bool readAll(const std::string& name, std::string& bytes);
    // The size of the buffer the last read returned, without its NUL.
    static uint32_t getSize();
    static void resetSize();
    static bool exists(const std::string& name);
    static bool isArchived(const std::string& name);
    // A read stream over the archive entry or the plain file (a regular
    // file only); the caller owns it.
    static SDL_RWops* getRW(const std::string& name);
    // A whole plain file (regular files only), as read() returns it.
    static char* readRaw(const std::string& path);

    // The archive that holds the name, or null.
    static ResourceFile* find(const std::string& name);
    // Opens an archive file once and records it under its name.
    static bool open(const std::string& file);
    // Opens the archive and appends it to the search list.
    static bool include(const std::string& file);
    // Includes every file of a directory whose name ends in "crs".
    static bool includeDir(const std::string& dir);
    // Includes the archives named by the keys 0, 1, 2... of the section
    // "list" of an INI file, up to the first missing or too short value.
    static bool includeList(const std::string& listFile);
    // Makes a link name refer to the archive opened as target.
    static void symlinkAdd(const std::string& link, const std::string& target);
    static void unlink(const std::string& name);
    // Deletes every archive and empties every table.
    static void clear();
};

// The path holds no ':' and its file status can be read.
bool fileExists(const std::string& path);
