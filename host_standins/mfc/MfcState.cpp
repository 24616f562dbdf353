// The stand-in MFC's state.
#include "host_standins/mfc/MfcState.h"
#include "host_standins/call_log/CallLog.h"
#include "host_standins/call_log/NeverDestroyed.h"
#include "host_standins/mfc/MfcControl.h"

namespace quenmar::platform::mfc {

// Supplies the single state shared by the MFC calls. It starts with the host's resource handle
// current, as after MfcControl::Reset(), and outlives static destruction, so calls during process
// exit still find it.
MfcState::MfcState() {
    moduleState.currentResourceHandle = MfcControl::hostResources();
}

MfcState& State() {
    static NeverDestroyed<MfcState> state;
    return state.get();
}

void Record(std::string function, std::vector<std::string> arguments) {
    CallLog::Instance().Record(std::move(function), std::move(arguments));
}

} // namespace quenmar::platform::mfc
