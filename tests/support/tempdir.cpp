/*
 * Creates a unique directory under TMPDIR or /tmp with mkdtemp and leaves dir empty when that
 * fails. The destructor removes the whole tree. The helpers build paths under the directory and
 * create any missing parents first.
 */
#include "support/tempdir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>

TempDir::TempDir()
{
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp rewrites the XXXXXX in place, so on success pattern
    // holds the real name.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tulbenki_test_XXXXXX";
    if (mkdtemp(&pattern[0]))
        dir = pattern;
}

TempDir::~TempDir()
{
    if (dir.empty())
        return;
    std::error_code error;
    // The error_code overload means a failed removal is ignored and nothing is thrown from the
    // destructor.
    std::filesystem::remove_all(dir, error);
}

std::string TempDir::file(const std::string& name) const { return dir + "/" + name; }

std::string TempDir::write(const std::string& name, const std::string& bytes) const
{
    const std::string path = file(name);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return std::string();
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Both the byte count and fclose are checked, because buffered data can fail to reach the file
    // only when it is closed.
    if (std::fclose(f) != 0 || !written)
        return std::string();
    return path;
}

std::string TempDir::mkdir(const std::string& name) const
{
    const std::string path = file(name);
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return path;
}

std::string TempDir::fifo(const std::string& name) const
{
    const std::string path = file(name);
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return mkfifo(path.c_str(), 0600) == 0 ? path : std::string();
}
