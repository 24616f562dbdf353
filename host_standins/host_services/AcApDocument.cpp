// Documents of the host.
#include "host_standins/host_services/AcApDocument.h"
#include "host_standins/host_services/HostState.h"

using quenmar::platform::host::Record;
using quenmar::platform::host::State;

// Gives documents their runtime class: desc() and isA() yield the same descriptor from State(),
// and only desc() leaves a log entry.
AcApDocument::AcApDocument() = default;
AcApDocument::~AcApDocument() = default;

AcRxClass* AcApDocument::desc() {
    Record("AcApDocument::desc");
    return &State().classes.document;
}

AcRxClass* AcApDocument::isA() const {
    return &State().classes.document;
}
