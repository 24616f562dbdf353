// The stand-in MFC's state.
#include "platform/mfc/MfcState.h"
#include "platform/call_log/CallLog.h"
#include "platform/call_log/NeverDestroyed.h"
#include "platform/mfc/MfcControl.h"

namespace quenmar::platform::mfc {

// Holds one shared state whose module starts out with the host's resource handle, and forwards
// call records to the process-wide log.
MfcState::MfcState() {
    moduleState.currentResourceHandle = MfcControl::hostResources();
}

MfcState& State() {
    // Constructed on the first call, which is when hostResources() is read.
    static NeverDestroyed<MfcState> state;
    return state.get();
}

void Record(std::string function, std::vector<std::string> arguments) {
    CallLog::Instance().Record(std::move(function), std::move(arguments));
}

} // namespace quenmar::platform::mfc
