// Lookups in the host's system registry.
#include "host_standins/app_framework/HostLookup.h"
#include "host_standins/host_services/AcEdCommandStack.h"
#include "host_standins/host_services/AcRxClass.h"
#include "host_standins/host_services/AcRxDictionary.h"
#include "host_standins/host_services/AcRxDynamicLinker.h"
#include "host_standins/host_services/RxServices.h"

namespace quenmar::platform::framework {

// Fetches host objects by name from the system registry and checks their class before handing them
// out as typed pointers. Nothing is cached: each lookup asks the registry again, and a missing
// registry, entry or matching class gives nullptr, which callers must test for. The command
// stack's check builds on the class lookup, because its descriptor is itself found by name.
AcRxClass* LookUpClass(const wchar_t* name) {
    AcRxDictionary* registry = acrxSysRegistry();
    auto* classes = registry != nullptr
                        ? dynamic_cast<AcRxDictionary*>(registry->at(L"ClassDictionary"))
                        : nullptr;
    return classes != nullptr ? dynamic_cast<AcRxClass*>(classes->at(name)) : nullptr;
}

AcRxDynamicLinker* LookUpDynamicLinker() {
    AcRxDictionary* registry = acrxSysRegistry();
    AcRxObject* object = registry != nullptr ? registry->at(L"DynamicLinker") : nullptr;
    // This check is what justifies the static_cast below; an object of another class counts as
    // absent.
    if (object == nullptr || !object->isKindOf(AcRxDynamicLinker::desc())) {
        return nullptr;
    }
    return static_cast<AcRxDynamicLinker*>(object);
}

AcEdCommandStack* LookUpCommandStack() {
    AcRxDictionary* registry = acrxSysRegistry();
    AcRxObject* object = registry != nullptr ? registry->at(L"ACAD_REGISTERED_COMMANDS") : nullptr;
    if (object == nullptr) {
        return nullptr;
    }
    AcRxClass* cls = LookUpClass(L"AcEdCommandStack");
    if (cls == nullptr || !object->isKindOf(cls)) {
        return nullptr;
    }
    return static_cast<AcEdCommandStack*>(object);
}

} // namespace quenmar::platform::framework
