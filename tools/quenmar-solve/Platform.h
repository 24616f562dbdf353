// What this program asks of the operating system.
#pragma once

#include <cstdint>
#include <cstdio>

namespace platform {

/// \returns true when \p stream is connected to a terminal (a console on Windows).
bool IsTerminal(std::FILE* stream);

/// \returns the machine's physical memory in bytes, or 0 when it cannot be told.
std::uint64_t PhysicalMemoryBytes();

/// \returns the processors this process may run on, at least 1: those of its affinity mask (as
/// `taskset` or `start /affinity` set it), else every processor the system has.
unsigned UsableProcessors();

/// \returns true when the open \p file is a directory.
bool IsDirectory(std::FILE* file);

/// \returns the size in bytes of the open \p file when it is a regular file, else 0 (a pipe, a
/// terminal, a device).
std::uint64_t RegularFileSize(std::FILE* file);

/// Puts \p file into binary mode, so that Windows hands over "\r\n" and 0x1A as they are.
void SetBinaryMode(std::FILE* file);

} // namespace platform
