// Every operating-system call of this program, in one place.
#include "Platform.h"

#include <sys/stat.h>
#include <sys/types.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif
#ifdef __linux__
#include <sched.h>
#endif

#include <cerrno>
#include <cstddef>
#include <thread>

namespace platform {

// Wraps the system calls behind functions that look the same on each platform, with the variant
// chosen at compile time. No state is kept between calls. A query that fails is not reported as an
// error: it comes back as false, 0 or, for processors, a fallback count, so callers need to treat
// 0 as "not known".
bool IsTerminal(std::FILE* stream) {
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

std::uint64_t PhysicalMemoryBytes() {
#ifdef _WIN32
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
#elif defined(_SC_PHYS_PAGES) && defined(_SC_PAGESIZE)
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page_size <= 0) {
        return 0;
    }
    // Each factor is widened before the multiplication, since long may have 32 bits: 2097152 pages
    // of 4096 bytes make 8589934592, beyond that range.
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
#else
    return 0;
#endif
}

namespace {

// hardware_concurrency() may return 0 when the count cannot be determined; 1 keeps the promised
// minimum.
unsigned EveryProcessor() {
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? count : 1;
}

} // namespace

unsigned UsableProcessors() {
#if defined(_WIN32)
    DWORD_PTR process_mask = 0;
    DWORD_PTR system_mask = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process_mask, &system_mask) &&
        process_mask != 0 && process_mask != system_mask) {
        // A mask narrower than the system's was set for this process; a process that may run
        // anywhere is told of one processor group only, so it counts every processor instead.
        unsigned count = 0;
        // Each round clears the lowest set bit, so the rounds equal the processors allowed: 1011
        // becomes 1010, 1000, then 0, which counts 3.
        for (; process_mask != 0; process_mask &= process_mask - 1) {
            ++count;
        }
        return count;
    }
    return EveryProcessor();
#elif defined(__linux__)
    // The mask grows until it holds every processor the kernel knows of.
    for (int size = 1024; size <= (1 << 20); size *= 2) {
        cpu_set_t* const set = CPU_ALLOC(size);
        if (set == nullptr) {
            break;
        }
        const std::size_t bytes = CPU_ALLOC_SIZE(size);
        const int got = sched_getaffinity(0, bytes, set);
        const int count = got == 0 ? CPU_COUNT_S(bytes, set) : 0;
        CPU_FREE(set);
        if (got == 0) {
            return count > 0 ? static_cast<unsigned>(count) : 1u;
        }
        // EINVAL is how the kernel rejects a mask too small for it, so only then is a doubled size
        // worth trying. Other errors, a failed allocation or passing 2^20 processors end in the
        // fallback below.
        if (errno != EINVAL) {
            break;
        }
    }
    return EveryProcessor();
#else
    return EveryProcessor();
#endif
}

namespace {

#ifdef _WIN32
using FileStatus = struct _stat64;
bool Status(std::FILE* file, FileStatus& status) {
    return _fstat64(_fileno(file), &status) == 0;
}
bool IsDirectoryMode(unsigned mode) {
    return (mode & _S_IFMT) == _S_IFDIR;
}
bool IsRegularMode(unsigned mode) {
    return (mode & _S_IFMT) == _S_IFREG;
}
#else
using FileStatus = struct stat;
bool Status(std::FILE* file, FileStatus& status) {
    return fstat(fileno(file), &status) == 0;
}
bool IsDirectoryMode(mode_t mode) {
    return S_ISDIR(mode);
}
bool IsRegularMode(mode_t mode) {
    return S_ISREG(mode);
}
#endif

} // namespace

// Asks about the open handle, not a path, so it also works for standard input.
bool IsDirectory(std::FILE* file) {
    FileStatus status{};
    return Status(file, status) && IsDirectoryMode(status.st_mode);
}

std::uint64_t RegularFileSize(std::FILE* file) {
    FileStatus status{};
    // A negative size must be caught before the cast, which would make it enormous. An empty
    // regular file gives 0 too, the same answer as a pipe.
    if (!Status(file, status) || !IsRegularMode(status.st_mode) || status.st_size < 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

void SetBinaryMode(std::FILE* file) {
#ifdef _WIN32
    _setmode(_fileno(file), _O_BINARY);
#else
    (void)file;
#endif
}

} // namespace platform
