// The system registry and the custom class descriptors.
#include "host_standins/host_services/RxServices.h"
#include "host_standins/call_log/CallLog.h"
#include "host_standins/host_services/HostState.h"

using quenmar::platform::CallLog;
using quenmar::platform::host::Record;
using quenmar::platform::host::State;

// Creates and deletes custom classes by keeping two maps in step: customClasses owns the
// descriptors, while classDictionary finds them by name. Parent links are set at creation, so
// acrxBuildClassHierarchy() only logs.
AcRxDictionary* acrxSysRegistry() {
    Record("acrxSysRegistry");
    return &State().registry;
}

AcRxClass* newAcRxClass(const wchar_t* name, const wchar_t* parentName) {
    Record("newAcRxClass", {CallLog::Text(name), CallLog::Text(parentName)});
    auto& state = State();
    if (name == nullptr || parentName == nullptr) {
        return nullptr;
    }
    // The parent must already be entered: creating B under A yields nullptr until A exists. Using
    // lookUp() keeps these searches out of the log.
    auto* parent = dynamic_cast<AcRxClass*>(state.classDictionary.lookUp(parentName));
    if (parent == nullptr || state.classDictionary.lookUp(name) != nullptr) {
        return nullptr;
    }
    auto cls = std::make_unique<AcRxClass>(name, parent);
    // Taken before the move below empties cls.
    AcRxClass* created = cls.get();
    state.customClasses.emplace(name, std::move(cls));
    state.classDictionary.atPut(name, created);
    return created;
}

void deleteAcRxClass(AcRxClass* cls) {
    Record("deleteAcRxClass", {CallLog::Text(cls != nullptr ? cls->name() : nullptr)});
    auto& state = State();
    for (auto it = state.customClasses.begin(); it != state.customClasses.end(); ++it) {
        // Matching by address means null and built-in descriptors change nothing.
        if (it->second.get() != cls) {
            continue;
        }
        for (auto& [name, other] : state.customClasses) {
            // Only direct children are cut. With C under B under A, deleting A leaves C derived
            // from B, but neither reaches AcRxObject any more.
            if (other->myParent() == cls) {
                other->orphan();
            }
        }
        // Must precede the erase, which destroys both the key and the descriptor.
        state.classDictionary.atPut(it->first, nullptr);
        state.customClasses.erase(it);
        return;
    }
}

void acrxBuildClassHierarchy() {
    Record("acrxBuildClassHierarchy");
}
