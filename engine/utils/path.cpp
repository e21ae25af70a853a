/*
 * Resolves relative against base's directory: "maps/a.xml" and "b.png" give "maps/b.png", and a
 * leading "/" is stripped instead.
 */
#include "engine/utils/path.h"

std::string joinPath(const std::string& base, const std::string& relative)
{
    if (relative.empty())
        return std::string();
    if (relative[0] == '/')
        return relative.substr(1);
    const size_t slash = base.rfind('/');
    if (slash == std::string::npos)
        return relative;
    return base.substr(0, slash) + "/" + relative;
}
