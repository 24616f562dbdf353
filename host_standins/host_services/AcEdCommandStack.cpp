// The command stack: records the commands it is given and taken.
#include "host_standins/host_services/AcEdCommandStack.h"
#include "host_standins/call_log/CallLog.h"
#include "host_standins/host_services/HostState.h"

#include <string>

using quenmar::platform::CallLog;
using quenmar::platform::host::Record;
using quenmar::platform::host::State;

// Turns each registration or removal into a log entry and reports success. No command is stored,
// so adding a name twice or removing one that was never added also yields kOk.
AcEdCommandStack::AcEdCommandStack() = default;
AcEdCommandStack::~AcEdCommandStack() = default;

AcRxClass* AcEdCommandStack::desc() {
    Record("AcEdCommandStack::desc");
    return &State().classes.commandStack;
}

AcRxClass* AcEdCommandStack::isA() const {
    return &State().classes.commandStack;
}

AcRxStatus AcEdCommandStack::addCommand(const wchar_t* groupName, const wchar_t* globalName,
                                        const wchar_t* localName, int flags,
                                        AcRxFunctionPtr function) {
    // Arguments are logged in parameter order, with flags in decimal. The function pointer needs
    // the explicit cast because it does not convert implicitly to const void*; it is never called.
    Record("AcEdCommandStack::addCommand",
           {CallLog::Text(groupName), CallLog::Text(globalName), CallLog::Text(localName),
            std::to_string(flags), CallLog::Pointer(reinterpret_cast<const void*>(function))});
    return AcRxStatus::kOk;
}

AcRxStatus AcEdCommandStack::removeCommand(const wchar_t* groupName, const wchar_t* globalName) {
    Record("AcEdCommandStack::removeCommand",
           {CallLog::Text(groupName), CallLog::Text(globalName)});
    return AcRxStatus::kOk;
}
