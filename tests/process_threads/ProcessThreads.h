// The number of threads the operating system counts in this process, for the tests and the host
// simulator, which check that the library starts no thread unless asked and ends those it starts.
#pragma once

#ifdef _WIN32
#include <windows.h>
// After windows.h.
#include <tlhelp32.h>
#else
#include <filesystem>
#include <iterator>
#include <system_error>
#endif

/// \returns the threads of this process, -1 where the system does not tell.
inline int ProcessThreadCount() {
#ifdef _WIN32
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return -1;
    }
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof(entry);
    int count = 0;
    for (BOOL more = ::Thread32First(snapshot, &entry); more;
         more = ::Thread32Next(snapshot, &entry)) {
        count += entry.th32OwnerProcessID == ::GetCurrentProcessId() ? 1 : 0;
    }
    ::CloseHandle(snapshot);
    return count;
#else
    std::error_code error;
    const std::filesystem::directory_iterator tasks("/proc/self/task", error);
    if (error) {
        return -1;
    }
    return static_cast<int>(std::distance(tasks, std::filesystem::directory_iterator()));
#endif
}
