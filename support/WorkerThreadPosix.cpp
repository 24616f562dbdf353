// A worker thread on POSIX systems: a joinable std::thread, joined by the pool.
#include "support/WorkerThread.h"

#include <system_error>

namespace quenmar::platform {

WorkerThread::~WorkerThread() {
    if (thread_.joinable()) {
        // Only at the end of a process whose teardown did not join: let the thread go.
        thread_.detach();
    }
}

bool WorkerThread::Start(Entry entry, void* argument) {
    try {
        thread_ = std::thread(entry, argument);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void WorkerThread::Join() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

} // namespace quenmar::platform
