/*
 * Redirects the engine log into an anonymous temporary file for the object's lifetime and reads it
 * back as text. The constructor saves the current level mask before replacing it and points the
 * log at the file. The destructor restores that mask and calls Log::close. raw rereads the whole
 * file on each call, and messages, problems and has all build on raw. clear empties the file, so
 * later queries see only entries written after it.
 */
#include "support/logcapture.h"

#include "engine/debug/log.h"

#include <algorithm>
#include <cstdio>
#include <unistd.h>

struct LogCapture::Impl {
    FILE* file = nullptr;
    int previousMask = 0xff;
};

LogCapture::LogCapture(int mask)
    : impl(new Impl)
{
    impl->previousMask = Log::getLevelMask();
    impl->file = tmpfile();
    Log::setFile(impl->file);
    Log::setLevelMask(mask);
}

LogCapture::~LogCapture()
{
    Log::setLevelMask(impl->previousMask);
    Log::close();
    delete impl;
}

std::vector<std::string> LogCapture::raw() const
{
    std::vector<std::string> lines;
    fflush(impl->file);
    // After the flush the position sits at the end, so ftell gives the number of bytes written so
    // far.
    long end = ftell(impl->file);
    rewind(impl->file);
    std::string text(static_cast<size_t>(end), '\0');
    size_t got = fread(&text[0], 1, text.size(), impl->file);
    text.resize(got);
    // Back to the end, so entries written after this read are appended rather than written over
    // the old ones.
    fseek(impl->file, 0, SEEK_END);
    size_t start = 0;
    // A last line without a newline still becomes an entry. A trailing newline adds no empty one,
    // because start then equals the size.
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos)
            nl = text.size();
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

std::vector<std::string> LogCapture::messages() const
{
    static const char* tags[] = { " ERR : ", " WARN: ", " INFO: ", " OK  : ", " DBG : " };
    static const char* names[] = { "ERR: ", "WARN: ", "INFO: ", "OK: ", "DBG: " };
    std::vector<std::string> out;
    for (const std::string& line : raw()) {
        // Entries look like "[hh:mm:ss.mmm][location<pad>] TAG: message".
        if (line.size() < 15 || line[0] != '[' || line[13] != ']')
            continue;
        size_t best = std::string::npos;
        int which = -1;
        // The earliest tag after the stamp wins, so a message whose own text contains a tag is not
        // cut there. Every tag is 7 characters, so best + 7 is where the message starts.
        for (int i = 0; i < 5; ++i) {
            size_t at = line.find(tags[i], 14);
            if (at != std::string::npos && at < best) {
                best = at;
                which = i;
            }
        }
        if (which >= 0)
            out.push_back(names[which] + line.substr(best + 7));
    }
    return out;
}

std::vector<std::string> LogCapture::problems() const
{
    std::vector<std::string> out;
    for (const std::string& entry : messages())
        if (entry.rfind("ERR: ", 0) == 0 || entry.rfind("WARN: ", 0) == 0)
            out.push_back(entry);
    return out;
}

bool LogCapture::has(const std::string& entry) const
{
    std::vector<std::string> all = messages();
    return std::find(all.begin(), all.end(), entry) != all.end();
}

void LogCapture::clear()
{
    fflush(impl->file);
    // The position is rewound only when the truncation succeeded.
    if (ftruncate(fileno(impl->file), 0) == 0)
        rewind(impl->file);
}
