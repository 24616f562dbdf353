// The editor application's handlers: commands and AutoLISP functions from the module's tables.
#include "host_standins/app_framework/AcRxArxApp.h"
#include "host_standins/app_framework/HostLookup.h"
#include "host_standins/app_framework/ModuleStrings.h"
#include "host_standins/app_framework/RegistrationTables.h"
#include "host_standins/host_services/AcEdCommandStack.h"
#include "host_standins/host_services/AutoLisp.h"

#include <vector>

using quenmar::platform::framework::CommandTable;
using quenmar::platform::framework::LispFunctionTable;
using quenmar::platform::framework::LoadModuleString;

namespace {

// Room for a name loaded from the string table, its terminating zero included.
constexpr int kNameCapacity = 132;

// A name given in the entry, or else loaded from the string table.
class EntryName {
public:
    // A null name selects string \p id. name_ then points into this object's own buffer_, so the
    // object must stay in place and alive while the pointer from get() is in use.
    EntryName(const wchar_t* name, unsigned id) : name_(name) {
        if (name_ == nullptr) {
            // At most 131 characters and the terminating zero are stored. A longer string is cut,
            // and an id without a string gives an empty name.
            LoadModuleString(id, buffer_, kNameCapacity);
            name_ = buffer_;
        }
    }
    const wchar_t* get() const { return name_; }

private:
    wchar_t buffer_[kNameCapacity] = {};
    const wchar_t* name_;
};

} // namespace

AcRxAppResult AcRxArxApp::OnInitApp(void* packet) {
    // The base handler runs first, so the custom classes are registered before any command reaches
    // the stack.
    const AcRxAppResult result = AcRxDbxApp::OnInitApp(packet);
    const std::vector<ArxCommandEntry*> commands = CommandTable();
    if (!commands.empty()) {
        if (AcEdCommandStack* stack = quenmar::platform::framework::LookUpCommandStack()) {
            for (const ArxCommandEntry* entry : commands) {
                // Lives to the end of the iteration, so a name held in its buffer outlasts the
                // addCommand call.
                const EntryName localName(entry->localName, entry->localNameId);
                stack->addCommand(entry->groupName, entry->globalName, localName.get(),
                                  entry->flags, entry->function);
            }
        }
    }
    return result;
}

AcRxAppResult AcRxArxApp::OnUnloadApp(void* packet) {
    const AcRxAppResult result = AcRxDbxApp::OnUnloadApp(packet);
    const std::vector<ArxCommandEntry*> commands = CommandTable();
    if (!commands.empty()) {
        if (AcEdCommandStack* stack = quenmar::platform::framework::LookUpCommandStack()) {
            for (const ArxCommandEntry* entry : commands) {
                // Group and global name are enough to remove the command, so the local name is not
                // loaded again.
                stack->removeCommand(entry->groupName, entry->globalName);
            }
        }
    }
    return result;
}

AcRxAppResult AcRxArxApp::OnLoadDrawing(void*) {
    int position = 0;
    for (const AdsSymbolEntry* entry : LispFunctionTable()) {
        const EntryName name(entry->name, entry->nameId);
        // The position doubles as the function code: the third entry is defined with code 2, which
        // OnInvokeFunction later uses as an index into the same table.
        acedDefun(name.get(), position);
        if (entry->registerFunction) {
            acedRegFunc(entry->function, position);
        }
        // Counts entries that are not registered too; otherwise codes and table indexes would
        // drift apart.
        ++position;
    }
    return kAcRxAppOk;
}

AcRxAppResult AcRxArxApp::OnUnloadDrawing(void*) {
    int position = 0;
    for (const AdsSymbolEntry* entry : LispFunctionTable()) {
        const EntryName name(entry->name, entry->nameId);
        // Walks the same table as OnLoadDrawing, so each name is paired with the code it was
        // defined with.
        acedUndef(name.get(), position);
        ++position;
    }
    return kAcRxAppOk;
}

AcRxAppResult AcRxArxApp::OnInvokeFunction(void*) {
    const int code = acedGetFunCode();
    const std::vector<AdsSymbolEntry*> functions = LispFunctionTable();
    // With three functions, codes 0 to 2 are accepted; -1 or 3 calls nothing, and the result is
    // still kAcRxAppOk.
    if (code >= 0 && static_cast<std::size_t>(code) < functions.size() &&
        functions[static_cast<std::size_t>(code)]->function != nullptr) {
        functions[static_cast<std::size_t>(code)]->function();
    }
    return kAcRxAppOk;
}
