// What the atlas suites (with and without GL) compare: placed rectangles and
// the atlas's own log lines.
#pragma once

#include "support/logcapture.h"

#include <ostream>
#include <string>
#include <vector>

namespace atlastest {

using Lines = std::vector<std::string>;

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

inline std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

// The lines of the atlas only (the managers write their own too).
inline Lines atlasLines(const LogCapture& log)
{
    Lines out;
    for (const std::string& line : log.messages())
        if (line.find(": Atlas.") != std::string::npos)
            out.push_back(line);
    return out;
}

} // namespace atlastest
