// File-system queries: modification and creation times of a file and the
// names in a directory, each for a byte-string path and for a wide path
// (converted to UTF-8, see engine/io/widepath.h); and the one way the engine
// opens a file it reads whole.
//
// Nothing here logs or throws; a path that cannot be read gives 0 (or null).
// Paths holding a NUL character are refused the same way, as the system
// calls would only see the part before it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Opens the path for reading as bytes when it names a regular file (or a
// link to one); null otherwise. The open itself never waits: a named pipe
// without a writer, a device or a directory is refused at once. notRegular,
// when given, is set when the path opened but names no regular file (or its
// status could not be read), and cleared otherwise. The caller fcloses the
// stream.
FILE* openRegularFile(const std::string& path, bool* notRegular = nullptr);

// Last modification time in seconds since 1970-01-01 00:00 UTC; 0 when the
// file status cannot be read.
int getModificationTime(const std::string& path);
int getModificationTime(const std::wstring& path);

// Creation time of the file; Linux keeps none in the file status, so this is
// the time of the last status change. 0 when the status cannot be read.
int getCreationTime(const std::string& path);
int getCreationTime(const std::wstring& path);

// Appends the name of every entry of the directory to names (which is not
// emptied) and returns how many were appended; 0 when the directory cannot
// be opened. The directory's own entries come first, always as "." and then
// "..", followed by the other entries in the order the system reads them, so
// an empty directory lists 2 names. Callers that want only the real entries
// skip the names "." and "..".
int listDirectory(const std::string& dir, std::vector<std::string>& names);
int listDirectory(const std::wstring& dir, std::vector<std::wstring>& names);
