// Runtime class descriptors.
#include "host_standins/host_services/AcRxClass.h"
#include "host_standins/host_services/HostState.h"

using quenmar::platform::host::Record;
using quenmar::platform::host::State;

// Links descriptors through raw parent pointers, so a derivation test is a walk up that chain
// until the parent is null.
AcRxClass::AcRxClass(std::wstring name, AcRxClass* parent)
    : name_(std::move(name)), parent_(parent) {}

AcRxClass::~AcRxClass() = default;

AcRxClass* AcRxClass::desc() {
    Record("AcRxClass::desc");
    return &State().classes.rxClass;
}

AcRxClass* AcRxClass::isA() const {
    return &State().classes.rxClass;
}

bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
    // Starting at this class makes it count as derived from itself. A null argument matches
    // nothing, because the loop stops before comparing it.
    for (const AcRxClass* cls = this; cls != nullptr; cls = cls->parent_) {
        if (cls == other) {
            return true;
        }
    }
    return false;
}
