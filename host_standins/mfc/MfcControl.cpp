// What tests and the simulator change in the stand-in MFC.
#include "host_standins/mfc/MfcControl.h"
#include "host_standins/mfc/MfcState.h"

#include <algorithm>

using quenmar::platform::mfc::State;

namespace {

// Its address stands for the host executable's resources.
const int g_hostResources = 0;

} // namespace

void MfcControl::Reset() {
    auto& state = State();
    // Destroys leftover records, and each destructor still adds its entry to the call log.
    state.libraries.clear();
    state.initFails = false;
    state.moduleState = AFX_MODULE_STATE{};
    // Has to follow the assignment above, which sets this handle to null.
    state.moduleState.currentResourceHandle = hostResources();
    state.savedRuntimeClasses = nullptr;
    state.savedClassFactories = nullptr;
}

void MfcControl::SetExtensionInitFails(bool fails) {
    State().initFails = fails;
}

// Compares the handle copied at construction, so the count is 0 once AfxTermExtensionModule() has
// run for the module.
std::size_t MfcControl::LibraryCount(HINSTANCE module) {
    const auto& libraries = State().libraries;
    return static_cast<std::size_t>(
        std::count_if(libraries.begin(), libraries.end(),
                      [module](const auto& library) { return library->module() == module; }));
}

// Non-null and the same on each call, but it points to an int, so use it only for comparison.
HINSTANCE MfcControl::hostResources() {
    return reinterpret_cast<HINSTANCE>(const_cast<int*>(&g_hostResources));
}
