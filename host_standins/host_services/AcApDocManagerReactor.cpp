// The reactor base: every notification does nothing.
#include "host_standins/host_services/AcApDocManagerReactor.h"
#include "host_standins/host_services/HostState.h"

using quenmar::platform::host::Record;
using quenmar::platform::host::State;

// Gives both notifications an empty body, so a derived reactor overrides just the events it needs.
// Both desc() and isA() return the same shared descriptor, but only desc() is recorded.
AcApDocManagerReactor::~AcApDocManagerReactor() = default;

AcRxClass* AcApDocManagerReactor::desc() {
    Record("AcApDocManagerReactor::desc");
    return &State().classes.documentManagerReactor;
}

AcRxClass* AcApDocManagerReactor::isA() const {
    return &State().classes.documentManagerReactor;
}

void AcApDocManagerReactor::documentCreated(AcApDocument*) {}

void AcApDocManagerReactor::documentToBeDestroyed(AcApDocument*) {}
