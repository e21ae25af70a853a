// Path join: resolves a path written relative to another file, the way data
// files name the files they refer to.
//
// A path beginning with "/" is taken from the root of the resource tree (the
// working directory); any other from the directory of the referring file.
// Paths use "/"; nothing else is normalised ("." and "..", repeated "/" and
// "\" stay as written).
#pragma once

#include <string>

// The path of relative seen from the directory of the file base; empty when
// relative is empty.
std::string joinPath(const std::string& base, const std::string& relative);
