#include "support/fifoguard.h"

#include <chrono>
#include <future>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Long enough for a loaded sanitizer build; a reader that refuses the pipe
// returns within microseconds.
constexpr std::chrono::seconds PATIENCE(3);

// Opening the write end without blocking succeeds only while a reader waits
// on the pipe; try until the blocked call is seen there.
void unblockReader(const std::string& fifo)
{
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            close(fd);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

bool returnsWithoutAWriter(const std::string& fifo, const std::function<void()>& call)
{
    std::future<void> done = std::async(std::launch::async, call);
    if (done.wait_for(PATIENCE) == std::future_status::ready) {
        done.get();
        return true;
    }
    unblockReader(fifo);
    done.get();
    return false;
}
