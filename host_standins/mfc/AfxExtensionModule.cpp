// Start and end of extension libraries, and their raw entry hook.
#include "host_standins/mfc/AfxExtensionModule.h"
#include "host_standins/call_log/CallLog.h"
#include "host_standins/mfc/MfcState.h"

#include <algorithm>
#include <string>

using quenmar::platform::CallLog;
using quenmar::platform::mfc::Record;
using quenmar::platform::mfc::State;

namespace {

// Hands the list entries added by static initialisation from the shared module state to one
// extension library. The raw entry at process attach parks the current list heads, initialisation
// moves whatever was added since into the extension and puts the parked heads back, and
// termination destroys the library's records. There is room for one parked pair, so a library's
// attach and its initialisation must not be interleaved with another's.
std::string ReasonName(DWORD reason) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        return "DLL_PROCESS_ATTACH";
    case DLL_PROCESS_DETACH:
        return "DLL_PROCESS_DETACH";
    case DLL_THREAD_ATTACH:
        return "DLL_THREAD_ATTACH";
    case DLL_THREAD_DETACH:
        return "DLL_THREAD_DETACH";
    default:
        return std::to_string(reason);
    }
}

} // namespace

BOOL AfxExtensionRawEntry(HINSTANCE module, DWORD reason) {
    Record("AfxExtensionRawEntry", {CallLog::Pointer(module), ReasonName(reason)});
    if (reason == DLL_PROCESS_ATTACH) {
        auto& state = State();
        state.savedRuntimeClasses = state.moduleState.runtimeClasses;
        state.savedClassFactories = state.moduleState.classFactories;
        state.moduleState.runtimeClasses = nullptr;
        state.moduleState.classFactories = nullptr;
    }
    return TRUE;
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& extension, HINSTANCE module) {
    Record("AfxInitExtensionModule", {CallLog::Pointer(module)});
    auto& state = State();
    // Leaves before anything is moved, so the parked heads survive and a later successful call can
    // still take the entries over.
    if (state.initFails) {
        return FALSE;
    }
    extension.module = module;
    extension.resource = module;
    extension.runtimeClasses = state.moduleState.runtimeClasses;
    extension.classFactories = state.moduleState.classFactories;
    // Must come after the two reads above, which would otherwise pick up the parked heads instead
    // of the library's entries.
    state.moduleState.runtimeClasses = state.savedRuntimeClasses;
    state.moduleState.classFactories = state.savedClassFactories;
    state.savedRuntimeClasses = nullptr;
    state.savedClassFactories = nullptr;
    extension.initialized = TRUE;
    return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& extension) {
    Record("AfxTermExtensionModule", {CallLog::Pointer(extension.module)});
    auto& libraries = State().libraries;
    // Each record's destructor is recorded; they go in the order they were created.
    const HINSTANCE module = extension.module;
    // Stable on both sides: with records A1, B1, A2 and A ending, the vector becomes B1, A1, A2.
    const auto ending =
        std::stable_partition(libraries.begin(), libraries.end(), [module](const auto& library) {
            return library->module() != module;
        });
    std::vector<std::unique_ptr<CDynLinkLibrary>> ended(std::make_move_iterator(ending),
                                                        std::make_move_iterator(libraries.end()));
    // Ownership has already moved to the local vector, so this drops only null pointers and runs
    // no record's destructor.
    libraries.erase(ending, libraries.end());
    ended.clear();
    extension = AFX_EXTENSION_MODULE{};
}
