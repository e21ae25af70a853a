#include "engine/io/filesystem.h"

#include "engine/io/widepath.h"

#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool usablePath(const std::string& path) { return path.find('\0') == std::string::npos; }

bool statPath(const std::string& path, struct stat& info)
{
    if (!usablePath(path))
        return false;
    return stat(path.c_str(), &info) == 0;
}

bool statWide(const std::wstring& path, struct stat& info)
{
    std::string bytes;
    if (!wideToUtf8(path, bytes))
        return false;
    return statPath(bytes, info);
}

// The times are handed out as 32-bit signed seconds.
int toSeconds(time_t t) { return static_cast<int32_t>(t); }

bool isSelfOrParent(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// Reads the directory into names; false when it cannot be opened. "." and
// ".." are recognised by name wherever the system lists them (the order of
// a directory read is not fixed) and put in front.
bool readDirectory(const std::string& dir, std::vector<std::string>& names)
{
    if (!usablePath(dir))
        return false;
    DIR* handle = opendir(dir.c_str());
    if (handle == nullptr)
        return false;
    names.push_back(".");
    names.push_back("..");
    while (const dirent* entry = readdir(handle)) {
        if (isSelfOrParent(entry->d_name))
            continue;
        names.push_back(entry->d_name);
    }
    closedir(handle);
    return true;
}

} // namespace

int getModificationTime(const std::string& path)
{
    struct stat info;
    if (!statPath(path, info))
        return 0;
    return toSeconds(info.st_mtime);
}

int getModificationTime(const std::wstring& path)
{
    struct stat info;
    if (!statWide(path, info))
        return 0;
    return toSeconds(info.st_mtime);
}

int getCreationTime(const std::string& path)
{
    struct stat info;
    if (!statPath(path, info))
        return 0;
    return toSeconds(info.st_ctime);
}

int getCreationTime(const std::wstring& path)
{
    struct stat info;
    if (!statWide(path, info))
        return 0;
    return toSeconds(info.st_ctime);
}

int listDirectory(const std::string& dir, std::vector<std::string>& names)
{
    std::vector<std::string> found;
    if (!readDirectory(dir, found))
        return 0;
    names.insert(names.end(), found.begin(), found.end());
    return static_cast<int>(found.size());
}

int listDirectory(const std::wstring& dir, std::vector<std::wstring>& names)
{
    std::string bytes;
    if (!wideToUtf8(dir, bytes))
        return 0;
    std::vector<std::string> found;
    if (!readDirectory(bytes, found))
        return 0;
    for (const std::string& name : found)
        names.push_back(utf8ToWide(name));
    return static_cast<int>(found.size());
}

FILE* openRegularFile(const std::string& path, bool* notRegular)
{
    if (notRegular)
        *notRegular = false;
    if (!usablePath(path))
        return nullptr;
    // Without O_NONBLOCK, opening a named pipe for reading waits until some
    // process opens it for writing, which may be never.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (notRegular)
            *notRegular = true;
        close(fd);
        return nullptr;
    }
    // A regular file never blocks; reads go on as usual without the flag.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* file = fdopen(fd, "rb");
    if (!file)
        close(fd);
    return file;
}
