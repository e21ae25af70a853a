/*
 * Every writer funnels into writeLine, which drops a line whose level bit is missing from the mask
 * and otherwise, holding the mutex, writes a timestamp, the padded call site when shown, the tag,
 * the formatted text and a newline, then flushes. Every setting lives in one lazily made LogState.
 */
#include "engine/debug/log.h"

#include <chrono>
#include <cstdarg>
#include <ctime>
#include <mutex>

namespace {

int64_t systemClock()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

// Function-local statics so that lines written from other static
// initialisers find the log ready.
struct LogState {
    FILE* output = stdout;
    std::mutex mutex;
    bool showLocation = true;
    // 0xff covers all five Level bits (0x01 to 0x10), so every level is written until the mask
    // changes.
    int levelMask = 0xff;
    // tm_mday runs from 1 to 31, so 0 makes the first stamp write a date line.
    int lastDay = 0;
    char timeText[64] = {};
    Log::Clock clock = systemClock;
};

LogState& state()
{
    static LogState s;
    return s;
}

void writeLine(int level, const char* tag, const char* location, const char* format, va_list args)
{
    LogState& s = state();
    // Filtered before locking, so a suppressed level never waits on the mutex.
    if ((s.levelMask & level) == 0)
        return;
    std::lock_guard<std::mutex> guard(s.mutex);
    Log::writeTimestamp();
    if (s.showLocation)
        fprintf(s.output, "[%-64s]", location);
    fputs(tag, s.output);
    vfprintf(s.output, format, args);
    fputc('\n', s.output);
    fflush(s.output);
}

} // namespace

#define LOG_WRITER(name, level, tag)                                                                         \
    void Log::name(const char* location, const char* format, ...)                                            \
    {                                                                                                        \
        va_list args;                                                                                        \
        va_start(args, format);                                                                              \
        writeLine(level, tag, location, format, args);                                                       \
        va_end(args);                                                                                        \
    }

// Every tag is seven characters wide, so message text starts at one column whatever the level.
LOG_WRITER(error, ERROR, " ERR : ")
LOG_WRITER(warning, WARNING, " WARN: ")
LOG_WRITER(info, INFO, " INFO: ")
LOG_WRITER(ok, OK, " OK  : ")
LOG_WRITER(debug, DEBUG, " DBG : ")

#undef LOG_WRITER

void Log::writeTimestamp()
{
    LogState& s = state();
    const int64_t ns = s.clock();
    const time_t seconds = static_cast<time_t>(ns / 1000000000);
    struct tm local;
    localtime_r(&seconds, &local);
    // Only the day of the month is compared; a change writes the date on a line of its own before
    // the time.
    if (local.tm_mday != s.lastDay) {
        strftime(s.timeText, sizeof(s.timeText), "%Y-%m-%d", &local);
        fprintf(s.output, "[%s]\n", s.timeText);
        s.lastDay = local.tm_mday;
    }
    strftime(s.timeText, sizeof(s.timeText), "%H:%M:%S", &local);
    // For ns = 1,234,567,890 the seconds are 1 and the milliseconds (1234 % 1000) print as 234.
    fprintf(s.output, "[%s.%03d]", s.timeText, static_cast<int>((ns / 1000000) % 1000));
}

void Log::setLevelMask(int mask) { state().levelMask = mask; }
int Log::getLevelMask() { return state().levelMask; }
void Log::setShowLocation(bool on) { state().showLocation = on; }

void Log::setFile(FILE* stream)
{
    if (stream == nullptr)
        return;
    LogState& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    s.output = stream;
}

void Log::close()
{
    LogState& s = state();
    std::lock_guard<std::mutex> guard(s.mutex);
    if (s.output != nullptr && s.output != stdout) {
        fclose(s.output);
        s.output = stdout;
    }
}

void Log::flush() { fflush(state().output); }
// The writers lock this same mutex, so a caller holding it must not write lines before unlock.
void Log::lock() { state().mutex.lock(); }
void Log::unlock() { state().mutex.unlock(); }
bool Log::init() { return true; }
void Log::nothingHere() { Log::info(LOG_HERE, "Nope, nic tu nie ma"); }

void Log::setClock(Clock clock) { state().clock = clock != nullptr ? clock : systemClock; }
// Makes the next stamp write the date line again.
void Log::resetDay() { state().lastDay = 0; }
