// Library-internal: the worker threads that large linear solves split their work over.
//
// How the pool starts and ends, and why it can neither hang a process nor outlive its module:
// - No thread exists until a solve asks for more than one; then the pool starts as many workers
//   as that solve may use besides its caller. A worker that has waited a while for work ends by
//   itself, so a process that stops solving is soon left with the threads it owns alone.
// - A worker that runs out of work, and a caller whose last pieces run elsewhere, watch for
//   100 microseconds before they sleep: a solve hands out its jobs microseconds apart, and waking
//   a sleeping thread costs tens of microseconds.
// - The caller of RunInParallel() claims pieces of its own job like any worker and waits only
//   for the pieces that workers have claimed and are running. Two callers never wait for each
//   other's jobs, and a caller finishes even when no worker ever comes (every worker busy, the
//   system refusing threads, the pool stopped).
// - POSIX: a worker is a joinable thread. The library's teardown (dlclose, or the end of the
//   process) stops the workers and joins them, so none runs when the code is unmapped; the
//   loader's lock, held meanwhile, is never needed by a worker that ends.
// - Windows: the loader lock is held while a DLL's static destructors run, and a thread cannot
//   end without it, so the pool never waits for a thread there and is never destroyed. Instead
//   each worker holds a reference to the module that contains the pool, taken when it starts,
//   and gives it back as it ends with FreeLibraryAndExitThread, which leaves the module's code
//   before it lets go. FreeLibrary can therefore never unmap the module under a worker: after a
//   threaded solve the module stays loaded until its idle workers have ended, and the last one
//   unloads it. StopWorkerThreads() ends them at once from a point outside the loader lock (the
//   plug-in module's unload message), so that the module's own unload then happens at once too.
//   At the end of the process Windows has ended the workers before any DLL is told.
#pragma once

#include <cstddef>

namespace quenmar::platform {

/// Runs one piece of a job; must not throw.
using ParallelBody = void (*)(void* context, std::size_t piece);

/// \brief Runs body(context, p) once for every p in 0..pieces-1, on the calling thread and on
///        up to threads - 1 workers of the pool, and returns when all have returned.
///
/// Pieces run in no particular order and at the same time; each must touch data of its own.
/// With threads <= 1 or a single piece everything runs on the calling thread, in order, and no
/// thread is started.
/// \note Safe to call from several threads at once; each call waits only for its own pieces.
void RunInParallel(std::size_t pieces, unsigned threads, ParallelBody body, void* context);

/// \brief Ends every worker thread and waits until each has ended; a later RunInParallel()
///        starts new ones.
/// \warning Never from a DLL's entry point or a static destructor on Windows (the loader lock).
void StopWorkerThreads();

/// \returns the workers started and not yet ended, for tests.
unsigned WorkerThreadCount();

} // namespace quenmar::platform
