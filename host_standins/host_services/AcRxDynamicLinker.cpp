// The dynamic linker: what it is asked about loaded applications.
#include "host_standins/host_services/AcRxDynamicLinker.h"
#include "host_standins/call_log/CallLog.h"
#include "host_standins/host_services/HostState.h"

using quenmar::platform::CallLog;
using quenmar::platform::host::Record;
using quenmar::platform::host::State;

// Logs each request and answers true whatever the id, null included. No lock or registration state
// is kept, so repeated calls behave alike and leave one entry each.
AcRxDynamicLinker::AcRxDynamicLinker() = default;
AcRxDynamicLinker::~AcRxDynamicLinker() = default;

AcRxClass* AcRxDynamicLinker::desc() {
    Record("AcRxDynamicLinker::desc");
    return &State().classes.dynamicLinker;
}

AcRxClass* AcRxDynamicLinker::isA() const {
    return &State().classes.dynamicLinker;
}

bool AcRxDynamicLinker::unlockApplication(void* appId) {
    // The id is logged as an address and not dereferenced here, so it need not point to a live
    // packet.
    Record("AcRxDynamicLinker::unlockApplication", {CallLog::Pointer(appId)});
    return true;
}

bool AcRxDynamicLinker::registerAppMDIAware(void* appId) {
    Record("AcRxDynamicLinker::registerAppMDIAware", {CallLog::Pointer(appId)});
    return true;
}
