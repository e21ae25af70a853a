/*
 * Picks an X display for this process by holding an exclusive flock on a lock file kept for each
 * display. claim first tries every listed display without blocking and takes the first free one.
 * When all of them are held, it keeps only the first lock file and blocks on it. On success
 * DISPLAY names the held display, and its descriptor stays open so the lock lasts until the
 * process exits.
 */
#include "support/testdisplay.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// An open lock file for the display, or -1. Display names are ":N" from
// test.sh or the user's DISPLAY; only their digits go into the file name.
int openLock(const std::string& display)
{
    std::string digits;
    for (char c : display) {
        // Only the digits are kept, so ":91" gives /tmp/tulbenki-gl-display-91.lock.
        if (c >= '0' && c <= '9')
            digits += c;
    }
    const std::string path = "/tmp/tulbenki-gl-display-" + digits + ".lock";
    return open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

std::vector<std::string> displays()
{
    std::vector<std::string> list;
    const char* listed = std::getenv("TULBENKI_TEST_DISPLAYS");
    // The list is split on whitespace, and an unset variable counts as empty.
    std::istringstream words(listed ? listed : "");
    for (std::string word; words >> word;)
        list.push_back(word);
    if (list.empty()) {
        const char* display = std::getenv("DISPLAY");
        if (display && *display)
            list.push_back(display);
    }
    return list;
}

bool hold(const std::string& display, int fd, int how)
{
    if (flock(fd, how) != 0)
        return false;
    // DISPLAY changes only once the lock is held.
    setenv("DISPLAY", display.c_str(), 1);
    return true;
}

} // namespace

bool TestDisplay::claim()
{
    const std::vector<std::string> list = displays();
    if (list.empty()) {
        std::fprintf(stderr, "TestDisplay: no display (DISPLAY and TULBENKI_TEST_DISPLAYS are empty)\n");
        return false;
    }
    // The locks stay open, and so held, until the process ends.
    std::vector<int> locks;
    for (const std::string& display : list) {
        const int fd = openLock(display);
        if (fd < 0) {
            std::perror("TestDisplay: lock file");
            return false;
        }
        if (hold(display, fd, LOCK_EX | LOCK_NB)) {
            // These are the lock files of earlier displays, which were busy. fd, the one now held,
            // stays open.
            for (int other : locks)
                close(other);
            return true;
        }
        locks.push_back(fd);
    }
    // Only the first lock file is kept, for the blocking wait below.
    for (size_t k = 1; k < locks.size(); ++k)
        close(locks[k]);
    // Without LOCK_NB this waits until the process holding the first display lets go of it.
    if (hold(list.front(), locks.front(), LOCK_EX))
        return true;
    std::perror("TestDisplay: waiting for a display");
    return false;
}
