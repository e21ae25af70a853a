// FifoGuard: checks that a reader refuses a named pipe at once instead of
// waiting for a writer that never comes.
//
// returnsWithoutAWriter(fifo, call) runs call on a thread of its own. When
// call has not returned after a couple of seconds it is blocked on the pipe:
// the guard then opens the pipe for writing and closes it again, which lets
// the waiting open return (and read the end of the file), waits for call and
// returns false. So a reader that blocks fails the test instead of hanging
// it. The pipe is made by TempDir::fifo.
#pragma once

#include <functional>
#include <string>

bool returnsWithoutAWriter(const std::string& fifo, const std::function<void()>& call);
