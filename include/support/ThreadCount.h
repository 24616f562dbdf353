// Public API of the solvers' thread count: how many threads a large linear solve may use.
#pragma once

#include "support/QuenmarExport.h"

/// \file
/// \brief How many threads a large linear solve may use: SetSolverThreadCount().

/// \brief Sets how many threads each linear solve that starts from now on may use, the calling
///        thread included.
///
/// By default the library starts no thread at all: every solve runs on its caller's thread
/// alone. The environment variable `QUENMAR_NUM_THREADS`, a positive whole number, gives the
/// count instead; it is read once, at the first solve that could use threads. This function
/// overrides both.
///
/// Large linear systems are then split by rows over a pool of worker threads that the library
/// starts on first use and that end after a short idle time: dense systems from 600 unknowns, and
/// sparse ones where many rows have filled in. Results, messages and progress calls are bit
/// for bit those of a solve on one thread, and messages and progress calls are made from the
/// calling thread only. Small systems stay on the calling thread whatever the count.
///
/// \param count the number of threads, 1 for the calling thread alone; a count above the cores
///              available is allowed. 0 restores the count that `QUENMAR_NUM_THREADS` gives, or
///              the default of 1. A negative count is ignored with a message on the
///              debug-output channel, and nothing changes.
/// \returns the count set before by this function, 0 when none was set (the environment's count
///          or the default was in force), so that passing it back restores the earlier state.
/// \note Safe to call from any thread, also while solves run: a solve uses the count in force
///       when it starts, from its beginning to its end.
QUENMAR_EXPORT int SetSolverThreadCount(int count);
