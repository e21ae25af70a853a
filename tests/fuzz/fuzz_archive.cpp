// Fuzzes the archive reader: the input is written to a temporary file, which
// is opened as an archive; every entry is then loaded, looked up by path and
// read through a stream, as the resource lookup would.
#include "engine/debug/log.h"
#include "engine/io/resourcefile.h"

#include <SDL2/SDL_rwops.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string makeTempFile()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/tulbenki_fuzz_archive_XXXXXX";
    const int fd = mkstemp(&path[0]);
    if (fd < 0)
        abort();
    close(fd);
    return path;
}

void readStream(SDL_RWops* rw)
{
    char buffer[256];
    const Sint64 size = SDL_RWsize(rw);
    SDL_RWseek(rw, -4, RW_SEEK_END);
    SDL_RWread(rw, buffer, 1, sizeof buffer);
    SDL_RWseek(rw, size / 2, RW_SEEK_SET);
    SDL_RWread(rw, buffer, 3, 7);
    SDL_RWseek(rw, 0, RW_SEEK_SET);
    while (SDL_RWread(rw, buffer, 1, sizeof buffer) > 0) { }
    SDL_RWclose(rw);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = makeTempFile();
    static FILE* quiet = [] {
        FILE* sink = fopen("/dev/null", "w");
        Log::setFile(sink);
        Log::setLevelMask(0x1f);
        return sink;
    }();
    (void)quiet;

    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    fwrite(data, 1, size, file);
    fclose(file);

    ResourceFile archive;
    archive.open(path);
    for (unsigned i = 0; i < archive.getEntryCount(); ++i) {
        FileEntry* entry = archive.getEntry(i);
        archive.getEntryName(i);
        delete[] archive.load(entry);
        const std::string entryPath = entry->path;
        if (archive.has(entryPath)) {
            delete[] archive.load(entryPath);
            archive.getUnpackedSize(entryPath);
        }
        if (SDL_RWops* rw = archive.getRWops(entryPath))
            readStream(rw);
    }
    return 0;
}
