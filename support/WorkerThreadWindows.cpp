// A worker thread on Windows: it holds a reference to the module that contains this code from
// its start to its end, and ends with FreeLibraryAndExitThread (see support/WorkerPool.h).
#include "support/WorkerThread.h"

#include <memory>
#include <new>

#include <windows.h>

namespace quenmar::platform {

namespace {

struct StartInfo {
    WorkerThread::Entry entry;
    void* argument;
    HMODULE module;
};

// Room for the pass of a kernel and its calls; the process's default may be smaller or larger.
constexpr SIZE_T kStackSize = 1024 * 1024;

DWORD WINAPI ThreadMain(void* parameter) {
    std::unique_ptr<StartInfo> owned(static_cast<StartInfo*>(parameter));
    const StartInfo start = *owned;
    owned.reset();
    start.entry(start.argument);
    // Returns the module's reference and ends the thread without coming back into the module.
    ::FreeLibraryAndExitThread(start.module, 0);
}

} // namespace

WorkerThread::~WorkerThread() {
    if (handle_ != nullptr) {
        ::CloseHandle(handle_);
    }
}

bool WorkerThread::Start(Entry entry, void* argument) {
    HMODULE module = nullptr;
    if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                              reinterpret_cast<LPCWSTR>(&ThreadMain), &module)) {
        return false;
    }
    std::unique_ptr<StartInfo> start;
    try {
        start = std::make_unique<StartInfo>(StartInfo{entry, argument, module});
    } catch (const std::bad_alloc&) {
        ::FreeLibrary(module);
        return false;
    }
    handle_ = ::CreateThread(nullptr, kStackSize, &ThreadMain, start.get(),
                             STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (handle_ == nullptr) {
        ::FreeLibrary(module);
        return false;
    }
    start.release(); // the thread owns it now
    return true;
}

void WorkerThread::Join() {
    if (handle_ != nullptr) {
        ::WaitForSingleObject(handle_, INFINITE);
        ::CloseHandle(handle_);
        handle_ = nullptr;
    }
}

} // namespace quenmar::platform
