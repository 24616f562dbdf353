// The current module state.
#include "platform/mfc/AfxModuleState.h"
#include "platform/mfc/MfcState.h"

// Logs the request, then returns a pointer into the shared state, not a copy.
AFX_MODULE_STATE* AfxGetModuleState() {
    quenmar::platform::mfc::Record("AfxGetModuleState");
    return &quenmar::platform::mfc::State().moduleState;
}
