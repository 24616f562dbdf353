// The AutoLISP function interface: records what it is asked.
#include "host_standins/host_services/AutoLisp.h"
#include "host_standins/call_log/CallLog.h"
#include "host_standins/host_services/HostState.h"

#include <string>

using quenmar::platform::CallLog;
using quenmar::platform::host::Record;
using quenmar::platform::host::State;

// Logs definitions and registrations and answers 1 without keeping them. They therefore do not
// influence acedGetFunCode(), which reads the code from the host's answers: 0 by default, or
// whatever HostControl::SetAnswers() last stored.
int acedDefun(const wchar_t* name, int code) {
    Record("acedDefun", {CallLog::Text(name), std::to_string(code)});
    return 1;
}

int acedUndef(const wchar_t* name, int code) {
    Record("acedUndef", {CallLog::Text(name), std::to_string(code)});
    return 1;
}

int acedRegFunc(AcedLispFunction function, int code) {
    Record("acedRegFunc",
           {CallLog::Pointer(reinterpret_cast<const void*>(function)), std::to_string(code)});
    return 1;
}

int acedGetFunCode() {
    Record("acedGetFunCode");
    return State().answers.functionCode;
}
