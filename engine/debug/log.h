// Log: the one process-wide log.
//
// Five levels (error, warning, information, success, debug) written to
// standard output, each line stamped with the local time and the call site,
// filtered by a level mask and serialised by one mutex. Call sites pass
// LOG_HERE, which expands to "relative/path.cpp:line" (the build strips the
// source root from __FILE__).
#pragma once

#include <cstdint>
#include <cstdio>

#define LOG_STRINGIFY2(x) #x
#define LOG_STRINGIFY(x) LOG_STRINGIFY2(x)
#define LOG_HERE __FILE__ ":" LOG_STRINGIFY(__LINE__)

#if defined(__GNUC__)
#define LOG_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define LOG_PRINTF(fmt, args)
#endif

class Log {
public:
    enum Level { ERROR = 0x01, WARNING = 0x02, INFO = 0x04, OK = 0x08, DEBUG = 0x10 };

    // Nanoseconds since the epoch; replaceable so tests can pin the clock.
    using Clock = int64_t (*)();

    static void error(const char* location, const char* format, ...) LOG_PRINTF(2, 3);
    static void warning(const char* location, const char* format, ...) LOG_PRINTF(2, 3);
    static void info(const char* location, const char* format, ...) LOG_PRINTF(2, 3);
    static void ok(const char* location, const char* format, ...) LOG_PRINTF(2, 3);
    static void debug(const char* location, const char* format, ...) LOG_PRINTF(2, 3);

    static void setLevelMask(int mask);
    static int getLevelMask();
    static void setShowLocation(bool on);
    // Makes the stream the output (a null stream is ignored); the previous
    // output is not closed.
    static void setFile(FILE* stream);
    // Closes a file output; later lines go to standard output again.
    static void close();
    static void flush();
    static void lock();
    static void unlock();
    static void writeTimestamp();
    static bool init();
    static void nothingHere();

    // Test seams: the clock the stamps are read from (null restores the
    // system clock) and the "last day" memory that decides the date line.
    static void setClock(Clock clock);
    static void resetDay();
};
