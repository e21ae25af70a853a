// ResourceFile: reader of "CRES" resource archives (version 2).
//
// An archive is one file holding many entries under "/"-separated paths,
// each stored plain or as a zlib stream. Opening reads the 13-byte header
// and the entry table into a list of entries and a directory tree; loads
// read an entry into memory (inflating it when compressed) and streams give
// SDL a read-only view of an uncompressed entry.
//
// Layout, all integers unsigned little-endian:
//   header: "CRES", version (1 byte, 2), data base (4), entry count (4)
//   record: offset (4), stored size (4), flags (1), [unpacked size (4) when
//           flag bit 0 marks a zlib stream], name length (4), name
// An entry's bytes lie at data base + offset.
//
// Archives are outside input: every count, length, offset and size is
// checked against the real file size before anything is allocated or read,
// so a damaged archive gives an error line and null, never a crash.
//
// Needs: the log, the tokenizer (path splitting), zlib, SDL2 (SDL_RWops).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct SDL_RWops;

// One record of the entry table; owned by its archive.
struct FileEntry {
    std::string path; // the whole name, up to its first NUL byte
    std::string baseName; // the part after the last "/"
    uint64_t offset = 0; // absolute position in the file (data base added)
    uint32_t storedSize = 0;
    uint32_t unpackedSize = 0;
    uint8_t flags = 0;

    bool isCompressed() const { return (flags & 1) != 0; }
};

// A node of the directory tree: a directory with children or a file that
// points at its entry.
struct DirNode {
    enum Kind { KIND_DIRECTORY = 0, KIND_FILE = 1 };

    int kind = KIND_DIRECTORY;
    std::string name;
    std::vector<DirNode> children;
    FileEntry* entry = nullptr; // file nodes only; not owned

    DirNode() = default;
    DirNode(int kind, const std::string& name, FileEntry* entry = nullptr);
    DirNode(const DirNode&) = default;
    DirNode(DirNode&&) = default;
    DirNode& operator=(const DirNode&) = default;
    DirNode& operator=(DirNode&&) = default;
    // Tears the subtree down without recursion, so a hostile archive with a
    // path of a million components cannot exhaust the stack.
    ~DirNode();
};

class ResourceFile {
public:
    ResourceFile();
    ~ResourceFile();
    ResourceFile(const ResourceFile&) = delete;
    ResourceFile& operator=(const ResourceFile&) = delete;

    // Closes, then reads the header and the entry table of the file.
    bool open(const std::string& file);
    // Closes the stream, deletes the entries, empties the tree, sizes 0.
    void close();

    bool has(const std::string& path);
    FileEntry* findEntry(const std::string& path);
    void addEntry(const std::string& path, FileEntry* entry);

    // The entry's bytes in a new[] array with a NUL byte after them; null on
    // failure. getLastSize() gives the size without the NUL.
    char* load(FileEntry* entry);
    char* load(const std::string& path);
    char* openAndLoad(const std::string& file, const std::string& path);
    // The whole archive file in a new[] array of getFileSize() bytes.
    char* readAll(const std::string& file);

    uint32_t getUnpackedSize(const std::string& path);
    // Base name of the entry at a table index; empty for an index out of range.
    const std::string& getEntryName(unsigned index) const;
    // A read stream over an uncompressed entry; the caller closes it.
    SDL_RWops* getRWops(const std::string& path);

    uint32_t getLastSize() const { return lastSize; }
    uint64_t getFileSize() const { return fileSize; }
    const std::string& getFileName() const { return fileName; }
    unsigned getEntryCount() const { return static_cast<unsigned>(entries.size()); }
    FileEntry* getEntry(unsigned index) const { return index < entries.size() ? entries[index] : nullptr; }
    const DirNode& getRoot() const { return root; }

private:
    bool readRecord(FileEntry& entry, uint32_t dataBase);
    bool entryInFile(const FileEntry* entry, const char* where) const;

    FILE* stream = nullptr;
    std::string fileName;
    uint32_t lastSize = 0;
    uint64_t fileSize = 0;
    std::vector<FileEntry*> entries;
    DirNode root;
};
