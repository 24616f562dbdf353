// Unloading the library right after a threaded solve: the process neither hangs nor crashes, the
// library leaves memory, and its worker threads are gone. POSIX joins the workers at dlclose;
// on Windows each worker keeps the DLL loaded until it has ended, and the last one unloads it.
#include "ProcessThreads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

using SolveFunction = int (*)(int threads);

bool LibraryLoaded() {
#ifdef _WIN32
    return ::GetModuleHandleA(QUENMAR_TEST_LIBRARY) != nullptr;
#else
    void* const handle = ::dlopen(QUENMAR_TEST_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    if (handle != nullptr) {
        ::dlclose(handle);
    }
    return handle != nullptr;
#endif
}

// Loads the module, solves on `threads` threads through it and unloads it.
void SolveAndUnload(int threads) {
#ifdef _WIN32
    HMODULE module = ::LoadLibraryA(QUENMAR_TEST_MODULE);
    ASSERT_NE(module, nullptr) << "LoadLibrary failed: " << ::GetLastError();
    // Through a data pointer: FARPROC is a function type of its own.
    const auto solve = reinterpret_cast<SolveFunction>(
        reinterpret_cast<void*>(::GetProcAddress(module, "QuenmarTestThreadedSolve")));
#else
    void* const module = ::dlopen(QUENMAR_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    const auto solve = reinterpret_cast<SolveFunction>(::dlsym(module, "QuenmarTestThreadedSolve"));
#endif
    ASSERT_NE(solve, nullptr);
    EXPECT_TRUE(LibraryLoaded());
    EXPECT_EQ(solve(threads), 1) << "the threaded solve differs from the one on one thread";
#ifdef _WIN32
    ASSERT_TRUE(::FreeLibrary(module));
#else
    ASSERT_EQ(::dlclose(module), 0) << ::dlerror();
#endif
}

bool WithinSeconds(int seconds, bool (*done)(int), int argument) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done(argument)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST(UnloadAfterThreads, TheLibraryLeavesWithItsWorkers) {
    ASSERT_FALSE(LibraryLoaded());
    // A sanitizer's runtime starts a thread of its own with the first thread of the process.
    std::thread([] {}).join();
    int before = ProcessThreadCount();
    const int kFirst = 4;
    for (const int threads : {kFirst, 8, 3}) {
        SCOPED_TRACE(::testing::Message() << threads << " threads");
        SolveAndUnload(threads);
#ifdef _WIN32
        // Unloaded by the last worker to end, once the workers have been idle a while.
        EXPECT_TRUE(WithinSeconds(
            20, [](int) { return !LibraryLoaded(); }, 0));
        // The system may keep a thread of its own from the first unload on (Wine does).
        if (threads == kFirst && before >= 0) {
            before = ProcessThreadCount();
        }
#else
        // Unloaded at once: dlclose has joined the workers.
        EXPECT_FALSE(LibraryLoaded());
#endif
        if (before >= 0) {
            EXPECT_TRUE(WithinSeconds(
                20, [](int count) { return ProcessThreadCount() <= count; }, before))
                << ProcessThreadCount() << " threads, " << before << " before";
        }
    }
}

} // namespace
