// Extension libraries' records in MFC's chain of resource modules.
#include "host_standins/mfc/CDynLinkLibrary.h"
#include "host_standins/call_log/CallLog.h"
#include "host_standins/mfc/MfcState.h"

#include <string>

using quenmar::platform::CallLog;
using quenmar::platform::mfc::Record;
using quenmar::platform::mfc::State;

// Registers a new record with the shared state, whose unique_ptr owns it from then on; a stack
// object, or one its creator deletes, would be destroyed twice. The handles are copied, so
// clearing the extension later leaves them intact.
CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL system)
    : module_(state.module), resource_(state.resource), system_(system) {
    Record("CDynLinkLibrary::CDynLinkLibrary",
           {CallLog::Pointer(module_), CallLog::Pointer(resource_), std::to_string(system_)});
    State().libraries.emplace_back(this);
}

CDynLinkLibrary::~CDynLinkLibrary() {
    Record("CDynLinkLibrary::~CDynLinkLibrary", {CallLog::Pointer(module_)});
}
