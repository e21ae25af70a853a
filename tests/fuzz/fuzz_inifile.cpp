// Feeds arbitrary bytes to IniFile::load as the file's content and walks the
// pairs it found.
#include "engine/utils/inifile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The content lives in an anonymous in-memory file, opened by its
// /proc/self/fd path, so no run leaves a file behind.
int scratchFd()
{
    static const int fd = memfd_create("tulbenki_fuzz_ini", 0);
    if (fd < 0)
        std::abort();
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = scratchFd();
    if (ftruncate(fd, 0) != 0 || (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)))
        return 0;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    IniFile ini;
    if (!ini.load(path, "list"))
        return 0;
    std::string key, value;
    for (bool more = ini.first(key, value); more; more = ini.next(key, value))
        ini.get(key);
    return 0;
}
