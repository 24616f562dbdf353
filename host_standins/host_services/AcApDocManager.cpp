// The document manager and the host's call that hands it out.
#include "host_standins/host_services/AcApDocManager.h"
#include "host_standins/call_log/CallLog.h"
#include "host_standins/host_services/HostState.h"

#include <algorithm>

using quenmar::platform::CallLog;
using quenmar::platform::host::Record;
using quenmar::platform::host::State;

// Keeps a list of reactor pointers it does not own, which HostControl copies and walks when
// documents open or close, and hands out the single manager held in State(). Calls are recorded
// before they act, so one that changes nothing still appears in the log; isA() leaves no entry.
AcApDocManager::AcApDocManager() = default;
AcApDocManager::~AcApDocManager() = default;

AcRxClass* AcApDocManager::desc() {
    Record("AcApDocManager::desc");
    return &State().classes.documentManager;
}

AcRxClass* AcApDocManager::isA() const {
    return &State().classes.documentManager;
}

void AcApDocManager::addReactor(AcApDocManagerReactor* reactor) {
    Record("AcApDocManager::addReactor", {CallLog::Pointer(reactor)});
    if (reactor != nullptr &&
        std::find(reactors_.begin(), reactors_.end(), reactor) == reactors_.end()) {
        // A null or already listed pointer never gets here, so a reactor receives one call per
        // event.
        reactors_.push_back(reactor);
    }
}

void AcApDocManager::removeReactor(AcApDocManagerReactor* reactor) {
    Record("AcApDocManager::removeReactor", {CallLog::Pointer(reactor)});
    reactors_.erase(std::remove(reactors_.begin(), reactors_.end(), reactor), reactors_.end());
}

AcApDocManager* acDocManagerPtr() {
    Record("acDocManagerPtr");
    // Borrowed pointer: HostControl::Reset() and SetAnswers() can destroy the manager behind it.
    return State().documentManager.get();
}
