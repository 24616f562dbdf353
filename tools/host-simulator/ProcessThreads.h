// The number of threads the operating system counts in the simulator's process.
#pragma once

/// \returns the threads of this process, -1 where the system does not tell.
int ProcessThreadCount();
