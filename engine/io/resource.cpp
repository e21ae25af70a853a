/*
 * Finds and reads named resources from archives or from disk, through one table of archives shared
 * by every call. Each archive is opened once and kept in `owned`. `names` maps file names and link
 * names to archives, and `search` holds the included archives in the order they were included. A
 * name of the form archive:path reads from that archive, which is opened on demand. Any other name
 * is looked for in the search list, where the first match wins, and then on disk. read reports its
 * size through getSize, and archive pointers from find do not survive clear.
 */
#include "engine/io/resource.h"

#include "engine/debug/log.h"
#include "engine/io/filesystem.h"
#include "engine/io/resourcefile.h"
#include "engine/utils/inifile.h"

#include <SDL2/SDL_rwops.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <memory>
#include <new>
#include <vector>

namespace {

// Several names may point to one archive; only `owned` deletes archives, so dropping a name never
// frees one.
struct Tables {
    std::vector<ResourceFile*> owned; // every archive opened, in order
    std::map<std::string, ResourceFile*> names; // opened names and links
    std::vector<ResourceFile*> search; // the included archives
    // The byte count of the last read, set by read and readRaw.
    uint32_t lastSize = 0;
};

Tables tables;

// Archive form: a ':' at index 1 or later.
bool isArchiveForm(const std::string& name)
{
    const size_t colon = name.find(':');
    // A leading ':' makes a plain name. Example: "data.crs:img/a.png" splits at index 8 into
    // archive "data.crs" and path "img/a.png".
    return colon != std::string::npos && colon > 0;
}

// The path inside the archive: after the first ':' for the archive form,
// the whole name otherwise (the search list is asked for the whole name).
std::string entryPath(const std::string& name)
{
    return isArchiveForm(name) ? name.substr(name.find(':') + 1) : name;
}

bool endsWith(const std::string& s, const char* tail)
{
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

} // namespace

bool fileExists(const std::string& path)
{
    // Any ':' is refused, so archive-form names never fall back to disk.
    if (path.find(':') != std::string::npos)
        return false;
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

uint32_t Resource::getSize() { return tables.lastSize; }

void Resource::resetSize() { tables.lastSize = 0; }

ResourceFile* Resource::find(const std::string& name)
{
    if (isArchiveForm(name)) {
        const size_t colon = name.find(':');
        const std::string archiveName = name.substr(0, colon);
        if (tables.names.find(archiveName) == tables.names.end() && !open(archiveName))
            return nullptr;
        // open has registered the name by now, so operator[] inserts nothing.
        ResourceFile* archive = tables.names[archiveName];
        return archive->has(name.substr(colon + 1)) ? archive : nullptr;
    }
    // Included archives are asked in include order, so an earlier archive hides the same path in a
    // later one.
    for (ResourceFile* archive : tables.search)
        if (archive->has(name))
            return archive;
    return nullptr;
}

char* Resource::read(const std::string& name)
{
    // Reset first, so a name found nowhere reports size 0.
    tables.lastSize = 0;
    ResourceFile* archive = find(name);
    // Only a plain name reaches the disk; an archive-form name whose entry is missing gives null.
    if (!archive)
        return fileExists(name) ? readRaw(name) : nullptr;
    char* data = archive->load(entryPath(name));
    tables.lastSize = data ? archive->getLastSize() : 0;
    return data;
}

bool Resource::readAll(const std::string& name, std::string& bytes)
{
    bytes.clear();
    std::unique_ptr<char[]> data(read(name));
    if (!data)
        return false;
    // Exactly lastSize bytes are copied, so zero bytes inside the data are kept and the NUL that
    // readRaw appends is not. The buffer is freed with delete[].
    bytes.assign(data.get(), tables.lastSize);
    return true;
}

char* Resource::readRaw(const std::string& path)
{
    // Only regular files have a size that can be read in one piece; a
    // directory, a device or a named pipe is refused without waiting on it.
    bool notRegular = false;
    FILE* file = openRegularFile(path, &notRegular);
    // Checked before the null file, so the log tells a non-regular path apart from one that could
    // not be opened.
    if (notRegular) {
        Log::error(LOG_HERE, "Resource.readRaw: \"%s\" nie jest zwyklym plikiem", path.c_str());
        return nullptr;
    }
    if (!file) {
        Log::error(LOG_HERE, "Resource.readRaw: Nie udalo sie otworzyc pliku \"%s\"", path.c_str());
        return nullptr;
    }
    off_t end = -1;
    if (fseeko(file, 0, SEEK_END) == 0)
        end = ftello(file);
    if (end < 0 || fseeko(file, 0, SEEK_SET) != 0) {
        Log::error(LOG_HERE, "Resource.readRaw: Nie udalo sie odczytac pliku \"%s\"", path.c_str());
        fclose(file);
        return nullptr;
    }
    const uint64_t size = uint64_t(end);
    // Example: a 10-byte file gives lastSize 10 and an 11-byte buffer whose last byte is NUL. A
    // file of UINT32_MAX bytes or more gets no buffer.
    tables.lastSize = size < UINT32_MAX ? uint32_t(size) : UINT32_MAX;
    // The size is reported as 32 bits, so bigger files cannot be handed out.
    char* data = size < UINT32_MAX ? new (std::nothrow) char[size_t(size) + 1] : nullptr;
    if (!data) {
        Log::error(LOG_HERE, "Resource.readRaw: Nie udalo sie zajac miejsca na plik \"%s\"", path.c_str());
        fclose(file);
        return nullptr;
    }
    const size_t got = fread(data, 1, size_t(size), file);
    fclose(file);
    // A short read frees the buffer and clears the size, so no partial data is reported.
    if (got != size) {
        Log::error(LOG_HERE, "Resource.readRaw: Nie udalo sie odczytac pliku \"%s\"", path.c_str());
        delete[] data;
        tables.lastSize = 0;
        return nullptr;
    }
    data[size] = '\0';
    return data;
}

bool Resource::isArchived(const std::string& name) { return find(name) != nullptr; }

bool Resource::exists(const std::string& name) { return isArchived(name) || fileExists(name); }

SDL_RWops* Resource::getRW(const std::string& name)
{
    ResourceFile* archive = find(name);
    if (archive) {
        Log::debug(LOG_HERE, "Resource.getRW: Resfile");
        return archive->getRWops(entryPath(name));
    }
    // An archive-form name found in no archive is not looked for on disk.
    if (name.find(':') != std::string::npos)
        return nullptr;
    Log::debug(LOG_HERE, "Resource.getRW: File");
    // Streams read files only: a named pipe would hold the reader for ever.
    FILE* file = openRegularFile(name);
    if (!file)
        return nullptr;
    // With SDL_TRUE the stream closes the file when the stream is closed; if no stream is made,
    // the file is closed here.
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    if (!stream)
        fclose(file);
    return stream;
}

bool Resource::open(const std::string& file)
{
    // A name already known, archive or link, is not opened again.
    if (tables.names.find(file) != tables.names.end())
        return true;
    ResourceFile* archive = new (std::nothrow) ResourceFile;
    if (!archive) {
        Log::error(LOG_HERE, "Resource.include: Nie udalo zajac pamieci na resfile (\"%s\")", file.c_str());
        return false;
    }
    archive->close();
    if (!archive->open(file)) {
        Log::error(LOG_HERE, "Resource.open: Nie udalo sie wczytac pliku \"%s\"", file.c_str());
        delete archive;
        return false;
    }
    // The archive is registered but not searched; only include adds it to the search list.
    tables.owned.push_back(archive);
    tables.names[file] = archive;
    return true;
}

bool Resource::include(const std::string& file)
{
    if (!open(file))
        return false;
    // Including a name twice puts its archive in the search list twice; including a link name
    // includes its target.
    tables.search.push_back(tables.names[file]);
    return true;
}

bool Resource::includeDir(const std::string& dir)
{
    std::vector<std::string> entries;
    // listDirectory counts "." and "..", so 0 here means the directory could not be opened.
    if (listDirectory(dir, entries) == 0) {
        Log::error(
            LOG_HERE, "Resource.includeDir: Nie znaleziono folderu \"%s\" lub jest on pusty", dir.c_str());
        return false;
    }
    for (const std::string& entry : entries) {
        if (entry == "." || entry == "..")
            continue;
        const std::string path = dir + "/" + entry;
        // Any path ending in those three letters qualifies. A failed include is skipped and the
        // result stays true. The directory's read order sets the search priority.
        if (endsWith(path, "crs"))
            include(path);
    }
    return true;
}

bool Resource::includeList(const std::string& listFile)
{
    IniFile list;
    if (!list.load(listFile, "list")) {
        Log::error(
            LOG_HERE, "Resource.includeList: Nie udalo sie wczytac pliku listy \"%s\"", listFile.c_str());
        return false;
    }
    // Keys "0", "1" and on are read in turn until a value shorter than 2 bytes is found. A failed
    // include stops the list and leaves earlier ones included.
    for (unsigned n = 0;; ++n) {
        const std::string value = list.get(std::to_string(n));
        if (value.size() < 2) {
            // n is then the number of archives included.
            Log::info(LOG_HERE, "Resource.includeList: Wczytano %d resfile", int(n));
            return true;
        }
        if (!include(value))
            return false;
    }
}

void Resource::symlinkAdd(const std::string& link, const std::string& target)
{
    if (tables.names.find(link) != tables.names.end())
        Log::info(LOG_HERE, "Resource.symlinkAdd: Zastepowanie \"%s\"", link.c_str());
    if (tables.names.find(target) == tables.names.end() && !open(target)) {
        Log::error(LOG_HERE, "Resource.symlinkAdd: Nie udalo sie wczytac \"%s\"", target.c_str());
        return;
    }
    // The link takes the archive itself, not the target's name, and it is not added to the search
    // list.
    tables.names[link] = tables.names[target];
    Log::debug(LOG_HERE, "Resource.symlinkAdd: %s -> %s", link.c_str(), target.c_str());
}

// Only the name goes; the archive stays open, stays searched if it was included, and is freed by
// clear.
void Resource::unlink(const std::string& name) { tables.names.erase(name); }

void Resource::clear()
{
    Log::info(LOG_HERE, "Resource.clear: Czyszczenie, %u resfile", unsigned(tables.owned.size()));
    // Each archive is deleted once through owned, whatever names point to it; lastSize is left as
    // it is.
    for (ResourceFile* archive : tables.owned) {
        archive->close();
        delete archive;
    }
    tables.owned.clear();
    tables.names.clear();
    tables.search.clear();
    Log::ok(LOG_HERE, "Resource.clear: Wyczyszczono");
}
