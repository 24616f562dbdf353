// Library-internal: one thread of the worker pool, on the platform's own terms (see
// support/WorkerPool.h for why Windows threads are started differently).
#pragma once

#ifndef _WIN32
#include <thread>
#endif

namespace quenmar::platform {

/// A thread that runs entry(argument) once and ends.
class WorkerThread {
public:
    using Entry = void (*)(void* argument);

    WorkerThread() = default;
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;
    /// Neither waits for the thread nor stops it (see Join()).
    ~WorkerThread();

    /// \returns false, and runs nothing, when the system starts no thread.
    bool Start(Entry entry, void* argument);

    /// Waits until the thread has ended, if it was started.
    /// \warning Never under the Windows loader lock.
    void Join();

private:
#ifdef _WIN32
    void* handle_ = nullptr;
#else
    std::thread thread_;
#endif
};

} // namespace quenmar::platform
