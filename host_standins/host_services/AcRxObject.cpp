// The root class's operations: what every host object can do unless its class says otherwise.
#include "host_standins/host_services/AcRxObject.h"
#include "host_standins/call_log/CallLog.h"
#include "host_standins/host_services/HostState.h"

using quenmar::platform::CallLog;
using quenmar::platform::host::Record;
using quenmar::platform::host::State;

// Supplies the defaults that derived classes inherit: no copying, equality by address and no
// ordering. Type tests combine the virtual isA(), which yields the object's own descriptor, with
// the parent walk in AcRxClass::isDerivedFrom(). The recorded operations run without changing the
// object.
AcRxObject::~AcRxObject() = default;

AcRxClass* AcRxObject::desc() {
    Record("AcRxObject::desc");
    return &State().classes.object;
}

AcRxClass* AcRxObject::isA() const {
    return &State().classes.object;
}

AcRxObject* AcRxObject::clone() const {
    Record("AcRxObject::clone", {CallLog::Pointer(this)});
    return nullptr;
}

AcRxStatus AcRxObject::copyFrom(const AcRxObject* other) {
    Record("AcRxObject::copyFrom", {CallLog::Pointer(this), CallLog::Pointer(other)});
    return AcRxStatus::kNotApplicable;
}

bool AcRxObject::isEqualTo(const AcRxObject* other) const {
    Record("AcRxObject::isEqualTo", {CallLog::Pointer(this), CallLog::Pointer(other)});
    return other == this;
}

AcRxOrdering AcRxObject::comparedTo(const AcRxObject* other) const {
    Record("AcRxObject::comparedTo", {CallLog::Pointer(this), CallLog::Pointer(other)});
    return AcRxOrdering::kNotOrderable;
}

bool AcRxObject::isKindOf(const AcRxClass* cls) const {
    // The virtual call picks the most derived descriptor. For the dynamic linker it is
    // AcRxDynamicLinker, whose parent is AcRxObject, so asking about AcRxObject gives true and
    // asking about AcRxDictionary gives false.
    const AcRxClass* mine = isA();
    Record("AcRxObject::isKindOf", {CallLog::Text(mine != nullptr ? mine->name() : nullptr),
                                    CallLog::Text(cls != nullptr ? cls->name() : nullptr)});
    // A null descriptor on either side gives false, after the call has been logged.
    return mine != nullptr && cls != nullptr && mine->isDerivedFrom(cls);
}
