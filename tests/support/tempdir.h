// TempDir: a fresh directory under $TMPDIR (or /tmp) for one test, removed
// with everything in it when the object goes away. Paths it gives are
// absolute, since the test binaries run in data/.
#pragma once

#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // False when the directory could not be made.
    bool ok() const { return !dir.empty(); }
    const std::string& path() const { return dir; }
    // dir + "/" + name.
    std::string file(const std::string& name) const;
    // Writes the bytes to dir/name (making missing parent directories);
    // returns the absolute path, empty on failure.
    std::string write(const std::string& name, const std::string& bytes) const;
    // Makes the directory dir/name and its parents; returns its path.
    std::string mkdir(const std::string& name) const;
    // Makes the named pipe dir/name; returns its path, empty on failure.
    std::string fifo(const std::string& name) const;

private:
    std::string dir;
};
