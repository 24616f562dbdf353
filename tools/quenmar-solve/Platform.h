// The two questions this program asks of the operating system.
#pragma once

#include <cstdint>
#include <cstdio>

namespace platform {

/// \returns true when \p stream is connected to a terminal (a console on Windows).
bool IsTerminal(std::FILE* stream);

/// \returns the machine's physical memory in bytes, or 0 when it cannot be told.
std::uint64_t PhysicalMemoryBytes();

} // namespace platform
