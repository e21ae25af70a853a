/*
 * Reads CRES archives. open() checks the header, reads each table record through readRecord and
 * files each entry whose path is not empty and does not end in '/' into the DirNode tree under
 * root through addEntry. Lookups by path (has, findEntry, load, getRWops) split the path on '/'
 * and walk that tree: directory nodes for all parts but the last, then a file node. load copies an
 * entry's stored bytes into memory and inflates them with zlib when flag bit 0 is set, setting
 * lastSize on every return. getRWops instead gives SDL a stream over an uncompressed entry, read
 * through its own FILE handle and bounded to the entry's bytes. The entries list owns the
 * FileEntry objects and tree nodes only point at them; close() deletes the entries and empties the
 * tree together.
 */
#include "engine/io/resourcefile.h"

#include "engine/debug/log.h"
#include "engine/io/filesystem.h"
#include "engine/utils/tokenizer.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_rwops.h>
#include <zlib.h>

#include <cstring>
#include <new>

namespace {

// open() compares the header's first four bytes with kMagic and its version byte with kVersion,
// and refuses the file on any difference.
const char kMagic[4] = { 'C', 'R', 'E', 'S' };
const uint8_t kVersion = 2;
// 4 magic bytes + 1 version byte + 4 data base + 4 entry count = 13.
const uint64_t kHeaderSize = 13;
// The smallest record: offset, stored size, flags, name length, empty name.
const uint64_t kMinRecordSize = 13;
// Deflate cannot expand one input byte to more than 1032 output bytes
// (a 258-byte match coded in two bits), so a larger declared size is a lie.
const uint64_t kMaxInflateRatio = 1032;

// True only when all size bytes arrived; a short read at end of file counts as failure, so callers
// never check feof themselves.
bool readBytes(FILE* stream, void* out, size_t size) { return fread(out, 1, size, stream) == size; }

bool readU8(FILE* stream, uint8_t& value) { return readBytes(stream, &value, 1); }

// Assembles the value little-endian whatever the host byte order: the bytes 01 02 00 00 give
// 0x0201 = 513.
bool readU32(FILE* stream, uint32_t& value)
{
    unsigned char b[4];
    if (!readBytes(stream, b, 4))
        return false;
    value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

// The parts between '/' separators, as the tokenizer returns them; an empty result makes addEntry
// skip the entry and findEntry return null.
std::vector<std::string> splitPath(const std::string& path)
{
    Tokenizer tokens(path, "/", true);
    std::vector<std::string> parts;
    parts.reserve(tokens.count());
    for (unsigned i = 0; i < tokens.count(); ++i)
        parts.push_back(tokens.get(i));
    return parts;
}

// Linear scan of the direct children that returns the first match, so among nodes of the same kind
// and name only the first is ever found.
DirNode* findChild(DirNode& node, int kind, const std::string& name)
{
    for (DirNode& child : node.children)
        if (child.kind == kind && child.name == name)
            return &child;
    return nullptr;
}

// Private data of a stream over one entry: its own file stream, so streams
// and loads never move each other's positions.
struct EntryStream {
    FILE* file = nullptr;
    uint64_t base = 0;
    uint32_t size = 0;
};

// The EntryStream that getRWops stores in data1 of the stream.
EntryStream* streamOf(SDL_RWops* rw) { return static_cast<EntryStream*>(rw->hidden.unknown.data1); }

Sint64 entrySize(SDL_RWops* rw) { return streamOf(rw)->size; }

// Positions are relative to the entry: SET counts from base, END from base + size, CUR from the
// handle's file position, and the result is the new file position minus base. Example: base 100,
// size 50, seek(-10, END) moves the handle to 140 and returns 40. Only an overflowing sum or a
// negative absolute target is refused; at a position outside the entry entryRead returns 0.
Sint64 entrySeek(SDL_RWops* rw, Sint64 offset, int whence)
{
    EntryStream* s = streamOf(rw);
    int64_t from = 0;
    switch (whence) {
    case RW_SEEK_SET:
        from = int64_t(s->base);
        break;
    case RW_SEEK_CUR:
        from = ftello(s->file);
        if (from < 0)
            return SDL_SetError("ResourceFile: seek failed");
        break;
    case RW_SEEK_END:
        from = int64_t(s->base) + s->size;
        break;
    default:
        return SDL_SetError("ResourceFile: unknown seek origin");
    }
    int64_t target = 0;
    // __builtin_add_overflow catches an offset so large that from + offset would wrap int64.
    if (__builtin_add_overflow(from, offset, &target) || target < 0 || fseeko(s->file, target, SEEK_SET) != 0)
        return SDL_SetError("ResourceFile: seek out of range");
    return target - int64_t(s->base);
}

// The byte count is capped at what is left of the entry and the result counts whole objects.
// Example: 10 bytes left, size 4, count 5: 20 bytes are wanted, only 10 are read, and 10 / 4 = 2
// is returned.
size_t entryRead(SDL_RWops* rw, void* buffer, size_t size, size_t count)
{
    EntryStream* s = streamOf(rw);
    if (size == 0 || count == 0 || feof(s->file))
        return 0;
    const int64_t position = ftello(s->file) - int64_t(s->base);
    if (position < 0 || position >= int64_t(s->size))
        return 0;
    const uint64_t left = s->size - uint64_t(position);
    uint64_t wanted = left;
    // Comparing count with left / size, rather than multiplying first, keeps size * count from
    // overflowing.
    if (count <= left / size)
        wanted = uint64_t(size) * count;
    return fread(buffer, 1, size_t(wanted), s->file) / size;
}

// Streams are read-only: every write reports 0 objects written.
size_t entryWrite(SDL_RWops*, const void*, size_t, size_t) { return 0; }

// Closes only the stream's own FILE, then frees its EntryStream and the SDL_RWops itself; the
// archive's stream stays open.
int entryClose(SDL_RWops* rw)
{
    EntryStream* s = streamOf(rw);
    if (s) {
        if (s->file)
            fclose(s->file);
        delete s;
    }
    SDL_FreeRW(rw);
    return 0;
}

} // namespace

DirNode::DirNode(int kind, const std::string& name, FileEntry* entry)
    : kind(kind)
    , name(name)
    , entry(entry)
{
}

DirNode::~DirNode()
{
    if (children.empty())
        return;
    // Children are moved into a work list, and each popped node's own children are pushed after
    // it, so the tree is freed one node at a time. The moved-from children left in node.children
    // hold empty vectors, so clearing them runs destructors that return at once.
    std::vector<DirNode> pending;
    pending.swap(children);
    while (!pending.empty()) {
        DirNode node = std::move(pending.back());
        pending.pop_back();
        for (DirNode& child : node.children)
            pending.push_back(std::move(child));
        node.children.clear();
    }
}

ResourceFile::ResourceFile() { }

ResourceFile::~ResourceFile() { close(); }

// Brings the object back to the state of a fresh ResourceFile, except fileName, which keeps the
// name last opened.
void ResourceFile::close()
{
    if (stream) {
        fclose(stream);
        stream = nullptr;
    }
    lastSize = 0;
    fileSize = 0;
    for (FileEntry* entry : entries)
        delete entry;
    entries.clear();
    root.kind = DirNode::KIND_DIRECTORY;
    root.name.clear();
    root.children.clear();
}

// A failed open leaves whatever was read up to the failure (stream, fileSize, entries, tree
// nodes); the next open() or the destructor calls close() and frees it.
bool ResourceFile::open(const std::string& file)
{
    close();
    // A directory, a device or a named pipe is no archive; the pipe is
    // refused without waiting for a writer.
    stream = openRegularFile(file);
    if (!stream) {
        Log::error(LOG_HERE, "ResourceFile.open: Nie udalo sie otworzyc pliku \"%s\"", file.c_str());
        return false;
    }
    fileName = file;

    off_t end = -1;
    if (fseeko(stream, 0, SEEK_END) == 0)
        end = ftello(stream);
    // end <= 4 refuses files too short to hold even the magic bytes; files too short for the rest
    // of the header fail in the reads below.
    if (end <= 4 || fseeko(stream, 0, SEEK_SET) != 0) {
        Log::error(LOG_HERE, "ResourceFile.open: Problem z wczytaniem naglowka pliku \"%s\" - plik za maly",
            file.c_str());
        return false;
    }
    fileSize = uint64_t(end);

    char magic[4];
    uint8_t version = 0;
    uint32_t dataBase = 0;
    uint32_t count = 0;
    if (!readBytes(stream, magic, 4) || !readU8(stream, version) || !readU32(stream, dataBase)
        || !readU32(stream, count)) {
        Log::error(LOG_HERE, "ResourceFile.open: Problem z wczytaniem naglowka pliku \"%s\"", file.c_str());
        return false;
    }
    if (memcmp(magic, kMagic, 4) != 0) {
        Log::error(
            LOG_HERE, "ResourceFile.open: Plik \"%s\" nie jest poprawnym plikiem zasobow", file.c_str());
        return false;
    }
    if (version != kVersion) {
        Log::error(LOG_HERE, "ResourceFile.open: Nieobslugiwana wersja pliku zasobow w \"%s\"", file.c_str());
        return false;
    }

    // Never reserve more records than the file could hold; a larger count
    // runs into the end of the table below.
    const uint64_t room = (fileSize - kHeaderSize) / kMinRecordSize;
    // room cannot underflow, because the header reads above succeeded and the file therefore holds
    // at least kHeaderSize bytes. Example: a 113-byte file gives room (113 - 13) / 13 = 7, so a
    // declared count of a million reserves 7 slots and the loop fails once records run past the
    // end of the file.
    entries.reserve(size_t(count < room ? count : room));
    for (uint32_t i = 0; i < count; ++i) {
        FileEntry* entry = new (std::nothrow) FileEntry;
        if (!entry || !readRecord(*entry, dataBase)) {
            delete entry;
            Log::error(LOG_HERE, "ResourceFile.open: Problem z wczytaniem listy plikow z pliku \"%s\"",
                file.c_str());
            return false;
        }
        entries.push_back(entry);
        // Entries with an empty path or a path ending in '/' stay in entries, so getEntry and
        // getEntryName still index them, but they get no tree node and findEntry never returns
        // them.
        if (!entry->path.empty() && entry->path.back() != '/')
            addEntry(entry->path, entry);
    }
    lastSize = 0;
    return true;
}

// Reads one record at the stream's current position, so records must be read in table order. The
// four-byte unpacked size is present only when the flags byte marks the entry as compressed, so
// flags must be read before it. For an uncompressed entry the unpacked size stays equal to the
// stored size.
bool ResourceFile::readRecord(FileEntry& entry, uint32_t dataBase)
{
    uint32_t offset = 0;
    uint32_t nameLength = 0;
    if (!readU32(stream, offset) || !readU32(stream, entry.storedSize) || !readU8(stream, entry.flags))
        return false;
    entry.unpackedSize = entry.storedSize;
    if (entry.isCompressed() && !readU32(stream, entry.unpackedSize))
        return false;
    if (!readU32(stream, nameLength))
        return false;
    const off_t position = ftello(stream);
    // The name length is checked against the bytes left in the file before the string is
    // allocated, so a length near 4 GB in a small archive fails here instead of allocating.
    if (position < 0 || nameLength > fileSize - uint64_t(position))
        return false;
    try {
        std::string name(nameLength, '\0');
        if (nameLength > 0 && !readBytes(stream, &name[0], nameLength))
            return false;
        // assign(c_str()) keeps the name only up to its first NUL byte.
        entry.path.assign(name.c_str());
    } catch (const std::bad_alloc&) {
        return false;
    }
    const size_t slash = entry.path.rfind('/');
    entry.baseName = slash == std::string::npos ? entry.path : entry.path.substr(slash + 1);
    // The sum of two 32-bit values in 64 bits cannot wrap; entryInFile checks the result against
    // the file size before any load or stream.
    entry.offset = uint64_t(dataBase) + offset;
    return true;
}

// Creates each missing directory node along the path and then appends a file node for the last
// part. A second entry with the same path adds a second file node, and findEntry never reaches it
// because findChild stops at the first.
void ResourceFile::addEntry(const std::string& path, FileEntry* entry)
{
    const std::vector<std::string> parts = splitPath(path);
    if (parts.empty())
        return;
    DirNode* node = &root;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        DirNode* child = findChild(*node, DirNode::KIND_DIRECTORY, parts[i]);
        if (!child) {
            node->children.emplace_back(DirNode::KIND_DIRECTORY, parts[i]);
            child = &node->children.back();
        }
        node = child;
    }
    node->children.emplace_back(DirNode::KIND_FILE, parts.back(), entry);
}

FileEntry* ResourceFile::findEntry(const std::string& path)
{
    const std::vector<std::string> parts = splitPath(path);
    if (parts.empty())
        return nullptr;
    DirNode* node = &root;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        node = findChild(*node, DirNode::KIND_DIRECTORY, parts[i]);
        if (!node)
            return nullptr;
    }
    DirNode* file = findChild(*node, DirNode::KIND_FILE, parts.back());
    return file ? file->entry : nullptr;
}

bool ResourceFile::has(const std::string& path) { return findEntry(path) != nullptr; }

// 0 both for a missing path and for an entry that is empty.
uint32_t ResourceFile::getUnpackedSize(const std::string& path)
{
    FileEntry* entry = findEntry(path);
    return entry ? entry->unpackedSize : 0;
}

const std::string& ResourceFile::getEntryName(unsigned index) const
{
    static const std::string none;
    return index < entries.size() ? entries[index]->baseName : none;
}

// Written as offset <= fileSize and storedSize <= fileSize - offset so the test itself cannot
// overflow. Example: offset 90 and size 20 in a 100-byte file fails, because 20 > 100 - 90.
bool ResourceFile::entryInFile(const FileEntry* entry, const char* where) const
{
    if (entry->offset <= fileSize && entry->storedSize <= fileSize - entry->offset)
        return true;
    Log::error(LOG_HERE, "%s: Plik \"%s\" wykracza poza koniec archiwum", where, entry->baseName.c_str());
    return false;
}

char* ResourceFile::load(FileEntry* entry)
{
    // lastSize is cleared first, so every failure below leaves getLastSize() at 0.
    lastSize = 0;
    if (!entry || !stream)
        return nullptr;
    if (!entryInFile(entry, "ResourceFile.load"))
        return nullptr;
    const char* name = entry->baseName.c_str();
    // Example: 10 stored bytes may declare at most 10 * 1032 = 10320 unpacked bytes; a larger
    // claim is refused before the output buffer is allocated.
    if (entry->isCompressed() && entry->unpackedSize > uint64_t(entry->storedSize) * kMaxInflateRatio) {
        Log::error(
            LOG_HERE, "ResourceFile.load: Rozmiar po rozpakowaniu nie zgadza sie z danymi \"%s\"", name);
        return nullptr;
    }

    // One byte more than the data, for the NUL that every returned buffer carries.
    char* stored = new (std::nothrow) char[size_t(entry->storedSize) + 1];
    if (!stored)
        return nullptr;
    if (fseeko(stream, off_t(entry->offset), SEEK_SET) != 0
        || !readBytes(stream, stored, entry->storedSize)) {
        Log::error(LOG_HERE, "ResourceFile.load: Nie udalo sie odczytac pliku \"%s\"", name);
        delete[] stored;
        return nullptr;
    }
    if (!entry->isCompressed()) {
        stored[entry->storedSize] = '\0';
        lastSize = entry->storedSize;
        return stored;
    }

    char* unpacked = new (std::nothrow) char[size_t(entry->unpackedSize) + 1];
    if (!unpacked) {
        delete[] stored;
        return nullptr;
    }
    // uncompress takes the buffer's capacity in length and replaces it with the number of bytes
    // actually written.
    uLongf length = entry->unpackedSize;
    const int result = uncompress(reinterpret_cast<Bytef*>(unpacked), &length,
        reinterpret_cast<const Bytef*>(stored), entry->storedSize);
    delete[] stored;
    switch (result) {
    case Z_OK:
        if (length != entry->unpackedSize) {
            // A shorter stream would leave the tail of the buffer unwritten.
            Log::error(
                LOG_HERE, "ResourceFile.load: Rozmiar po rozpakowaniu nie zgadza sie z danymi \"%s\"", name);
            break;
        }
        Log::ok(LOG_HERE, "ResourceFile.load: Rozpakowano plik \"%s\" (%uB -> %uB)", name, entry->storedSize,
            unsigned(length));
        unpacked[length] = '\0';
        lastSize = uint32_t(length);
        return unpacked;
    case Z_MEM_ERROR:
        Log::error(LOG_HERE, "ResourceFile.load: Za malo pamieci do rozpakowania pliku \"%s\"", name);
        break;
    case Z_DATA_ERROR:
        Log::error(LOG_HERE, "ResourceFile.load: Problem z rozpakowaniem danych wejsciowych \"%s\"", name);
        break;
    case Z_BUF_ERROR:
        Log::error(LOG_HERE, "ResourceFile.load: Bufor wyjsciowy jest za maly \"%s\"", name);
        break;
    default:
        Log::error(LOG_HERE, "ResourceFile.load: Problem z rozpakowaniem danych wejsciowych \"%s\"", name);
        break;
    }
    delete[] unpacked;
    return nullptr;
}

char* ResourceFile::load(const std::string& path)
{
    FileEntry* entry = findEntry(path);
    if (!entry) {
        lastSize = 0;
        return nullptr;
    }
    return load(entry);
}

// open() closes whatever archive this object held before.
char* ResourceFile::openAndLoad(const std::string& file, const std::string& path)
{
    if (!open(file))
        return nullptr;
    return load(path);
}

// The returned buffer has no NUL after it and getLastSize() stays 0; its length is getFileSize().
// The archive remains open afterwards.
char* ResourceFile::readAll(const std::string& file)
{
    if (!open(file))
        return nullptr;
    char* data = new (std::nothrow) char[size_t(fileSize)];
    if (!data)
        return nullptr;
    if (fseeko(stream, 0, SEEK_SET) != 0 || !readBytes(stream, data, size_t(fileSize))) {
        Log::error(LOG_HERE, "ResourceFile.readAll: Nie udalo sie odczytac pliku \"%s\"", file.c_str());
        delete[] data;
        return nullptr;
    }
    return data;
}

SDL_RWops* ResourceFile::getRWops(const std::string& path)
{
    FileEntry* entry = findEntry(path);
    if (!entry)
        return nullptr;
    // Compressed entries are refused because the stream hands out the stored bytes straight from
    // disk.
    if (entry->isCompressed()) {
        Log::error(
            LOG_HERE, "ResourceFile.getRWops: Plik \"%s\" jest skompresowany", entry->baseName.c_str());
        return nullptr;
    }
    if (!entryInFile(entry, "ResourceFile.getRWops"))
        return nullptr;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        Log::error(LOG_HERE, "ResourceFile.getRWops: Nie udalo sie utworzyc RWopsow: %s", SDL_GetError());
        return nullptr;
    }
    EntryStream* s = new (std::nothrow) EntryStream;
    // Each stream gets its own FILE, opened again by name, so its seeks never move the archive's
    // stream that load uses.
    if (s)
        s->file = openRegularFile(fileName);
    if (!s || !s->file || fseeko(s->file, off_t(entry->offset), SEEK_SET) != 0) {
        if (s && s->file)
            fclose(s->file);
        delete s;
        SDL_FreeRW(rw);
        return nullptr;
    }
    s->base = entry->offset;
    // unpackedSize equals storedSize here, since only uncompressed entries reach this point.
    s->size = entry->unpackedSize;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = entrySize;
    rw->seek = entrySeek;
    rw->read = entryRead;
    rw->write = entryWrite;
    rw->close = entryClose;
    rw->hidden.unknown.data1 = s;
    rw->hidden.unknown.data2 = nullptr;
    return rw;
}
