// The tables' markers and the walks over them.
#include "host_standins/app_framework/RegistrationTables.h"
#include "host_standins/app_framework/TableSlots.h"

namespace {

// The markers also make sure that each section exists, with or without entries.
QUENMAR_TABLE_SLOT(ARXCOMMA) ArxCommandEntry* g_commandTableStart = nullptr;
// The walk does not depend on where the markers end up, as its bounds come from the section
// itself.
QUENMAR_TABLE_SLOT(ARXCOMMA) ArxCommandEntry* g_commandTableEnd = nullptr;
QUENMAR_TABLE_SLOT(ADSSYMBO) AdsSymbolEntry* g_lispTableStart = nullptr;
QUENMAR_TABLE_SLOT(ADSSYMBO) AdsSymbolEntry* g_lispTableEnd = nullptr;
QUENMAR_TABLE_SLOT(DBXCUSTO) DbxClassEntry* g_classTableStart = nullptr;
QUENMAR_TABLE_SLOT(DBXCUSTO) DbxClassEntry* g_classTableEnd = nullptr;

// The vector is new on each call, but its pointers lead to the module's own static entries, so a
// registered flag set through one list is seen through the next.
template <typename Entry>
std::vector<Entry*> Walk(const quenmar::platform::framework::TableSlots<Entry>& slots) {
    std::vector<Entry*> entries;
    for (Entry* const* slot = slots.first; slot != slots.last; ++slot) {
        // Drops both markers: a section with two markers and three entries yields three pointers.
        if (*slot != nullptr) {
            entries.push_back(*slot);
        }
    }
    return entries;
}

} // namespace

namespace quenmar::platform::framework {

std::vector<ArxCommandEntry*> CommandTable() {
    return Walk(CommandSlots());
}

// An entry's position here is its AutoLISP function code; it stays the same between calls because
// the slot order is fixed at link time.
std::vector<AdsSymbolEntry*> LispFunctionTable() {
    return Walk(LispFunctionSlots());
}

std::vector<DbxClassEntry*> ClassTable() {
    return Walk(ClassSlots());
}

} // namespace quenmar::platform::framework
