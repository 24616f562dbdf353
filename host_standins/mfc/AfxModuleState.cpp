// The current module state.
#include "host_standins/mfc/AfxModuleState.h"
#include "host_standins/mfc/MfcState.h"

// Returns the address of the shared state itself, so callers' writes take effect directly.
AFX_MODULE_STATE* AfxGetModuleState() {
    quenmar::platform::mfc::Record("AfxGetModuleState");
    return &quenmar::platform::mfc::State().moduleState;
}
