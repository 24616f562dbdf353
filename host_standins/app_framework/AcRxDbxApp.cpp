// Dispatch of the host's messages, and the handlers that every application shares.
#include "host_standins/app_framework/AcRxDbxApp.h"
#include "host_standins/app_framework/HostLookup.h"
#include "host_standins/app_framework/RegistrationTables.h"
#include "host_standins/host_services/AcRxClass.h"
#include "host_standins/host_services/AcRxDynamicLinker.h"
#include "host_standins/host_services/RxServices.h"

#include <vector>

using quenmar::platform::framework::ClassTable;

namespace {

// Turns a numeric host message into a virtual call, so that a derived application's override
// answers it. The instance handle recorded here is shared by the whole module and copied into the
// application object at init, so it has to be set before the init message arrives. Init also marks
// each class entry whose rxInit it ran; unload goes by those marks to delete each descriptor once,
// children before parents.
HINSTANCE g_moduleInstance = nullptr;

// Unregisters every registered class of the table that derives from the class of \p entry,
// depth first, then that class itself.
void UnregisterClass(const std::vector<DbxClassEntry*>& table, DbxClassEntry& entry) {
    // Fetched before the recursion, because each candidate's parent is compared with it and it is
    // deleted last.
    AcRxClass* cls = entry.desc();
    // Cleared first, so that a parent chain that loops back cannot recurse without end.
    entry.registered = false;
    for (DbxClassEntry* other : table) {
        // The mark is tested first: desc() is valid only after rxInit ran, and an entry already
        // unregistered must not be asked for its parent.
        if (other->registered && other->desc()->myParent() == cls) {
            UnregisterClass(table, *other);
        }
    }
    // For a table A, B, C where B derives from A and C from B, starting at A deletes C, then B,
    // then A.
    deleteAcRxClass(cls);
}

} // namespace

AcRxAppResult AcRxDbxApp::EntryPoint(std::int32_t code, void* packet) {
    using Handler = AcRxAppResult (AcRxDbxApp::*)(void*);
    // Indexed by message code, so the order must follow the codes: OnNullMessage comes first here
    // although its virtual slot comes after that of code 15.
    static constexpr Handler kHandlers[AcRxAppMessage::kLast + 1] = {
        &AcRxDbxApp::OnNullMessage, &AcRxDbxApp::OnInitApp,       &AcRxDbxApp::OnUnloadApp,
        &AcRxDbxApp::OnLoadDrawing, &AcRxDbxApp::OnUnloadDrawing, &AcRxDbxApp::OnInvokeFunction,
        &AcRxDbxApp::OnMessage6,    &AcRxDbxApp::OnMessage7,      &AcRxDbxApp::OnMessage8,
        &AcRxDbxApp::OnMessage9,    &AcRxDbxApp::OnMessage10,     &AcRxDbxApp::OnMessage11,
        &AcRxDbxApp::OnMessage12,   &AcRxDbxApp::OnMessage13,     &AcRxDbxApp::OnMessage14,
        &AcRxDbxApp::OnMessage15};
    // The cast turns -1 into 4294967295, so one upper-bound test rejects negative codes as well.
    const auto index = static_cast<std::uint32_t>(code);
    if (index > static_cast<std::uint32_t>(AcRxAppMessage::kLast)) {
        return kAcRxAppOk;
    }
    // A call through a pointer to a virtual member still picks the override of the object's own
    // class.
    return (this->*kHandlers[index])(packet);
}

void AcRxDbxApp::SetModuleInstance(HINSTANCE instance) {
    g_moduleInstance = instance;
}

HINSTANCE AcRxDbxApp::ModuleInstance() {
    return g_moduleInstance;
}

AcRxAppResult AcRxDbxApp::OnInitApp(void* packet) {
    m_hInstance = g_moduleInstance;
    if (m_bUnlocked || m_bMdiAware) {
        // The module cannot do without the linker; without one it registers nothing with it.
        if (AcRxDynamicLinker* linker = quenmar::platform::framework::LookUpDynamicLinker()) {
            if (m_bUnlocked) {
                linker->unlockApplication(packet);
            }
            if (m_bMdiAware) {
                linker->registerAppMDIAware(packet);
            }
        }
    }
    // Runs before the rxInit loop, so an override cannot count on the custom classes' descriptors
    // yet.
    RegisterServerComponents();
    bool registered = false;
    for (DbxClassEntry* entry : ClassTable()) {
        entry->rxInit();
        entry->registered = true;
        registered = true;
    }
    // One rebuild after the loop covers all the new classes; with an empty table the host is not
    // asked for any.
    if (registered) {
        acrxBuildClassHierarchy();
    }
    return kAcRxAppOk;
}

AcRxAppResult AcRxDbxApp::OnUnloadApp(void*) {
    const std::vector<DbxClassEntry*> table = ClassTable();
    for (DbxClassEntry* entry : table) {
        // Read afresh for each entry, since unregistering a parent earlier in the loop may already
        // have dealt with this one.
        if (entry->registered) {
            UnregisterClass(table, *entry);
        }
    }
    return kAcRxAppOk;
}

AcRxAppResult AcRxDbxApp::OnLoadDrawing(void*) {
    return kAcRxAppOk;
}
AcRxAppResult AcRxDbxApp::OnUnloadDrawing(void*) {
    return kAcRxAppOk;
}
AcRxAppResult AcRxDbxApp::OnInvokeFunction(void*) {
    return kAcRxAppOk;
}
AcRxAppResult AcRxDbxApp::OnMessage6(void*) {
    return kAcRxAppOk;
}
AcRxAppResult AcRxDbxApp::OnMessage7(void*) {
    return kAcRxAppOk;
}
AcRxAppResult AcRxDbxApp::OnMessage8(void*) {
    return kAcRxAppOk;
}
AcRxAppResult AcRxDbxApp::OnMessage9(void*) {
    return kAcRxAppOk;
}
AcRxAppResult AcRxDbxApp::OnMessage10(void*) {
    return kAcRxAppOk;
}
AcRxAppResult AcRxDbxApp::OnMessage11(void*) {
    return kAcRxAppOk;
}
AcRxAppResult AcRxDbxApp::OnMessage12(void*) {
    return kAcRxAppOk;
}
AcRxAppResult AcRxDbxApp::OnMessage13(void*) {
    return kAcRxAppOk;
}
AcRxAppResult AcRxDbxApp::OnMessage14(void*) {
    return kAcRxAppOk;
}
AcRxAppResult AcRxDbxApp::OnMessage15(void*) {
    return kAcRxAppOk;
}
AcRxAppResult AcRxDbxApp::OnNullMessage(void*) {
    return kAcRxAppOk;
}
