// The tables' markers and the walks over them.
#include "platform/app_framework/RegistrationTables.h"

// The linker bounds each section whose name is a C identifier with __start_ and __stop_
// symbols. Declared hidden, they stay this module's own: the loader does not resolve them from
// outside.
#define QUENMAR_SECTION_BOUNDS(name, Entry)                                                        \
    extern "C" __attribute__((visibility("hidden"))) Entry* __start_##name[];                      \
    extern "C" __attribute__((visibility("hidden"))) Entry* __stop_##name[]

QUENMAR_SECTION_BOUNDS(ARXCOMMA, ArxCommandEntry);
QUENMAR_SECTION_BOUNDS(ADSSYMBO, AdsSymbolEntry);
QUENMAR_SECTION_BOUNDS(DBXCUSTO, DbxClassEntry);

namespace {

// The markers also make sure that each section exists, with or without entries.
QUENMAR_TABLE_SLOT(ARXCOMMA) ArxCommandEntry* g_commandTableStart = nullptr;
QUENMAR_TABLE_SLOT(ARXCOMMA) ArxCommandEntry* g_commandTableEnd = nullptr;
QUENMAR_TABLE_SLOT(ADSSYMBO) AdsSymbolEntry* g_lispTableStart = nullptr;
QUENMAR_TABLE_SLOT(ADSSYMBO) AdsSymbolEntry* g_lispTableEnd = nullptr;
QUENMAR_TABLE_SLOT(DBXCUSTO) DbxClassEntry* g_classTableStart = nullptr;
QUENMAR_TABLE_SLOT(DBXCUSTO) DbxClassEntry* g_classTableEnd = nullptr;

template <typename Entry> std::vector<Entry*> Walk(Entry* const* first, Entry* const* last) {
    std::vector<Entry*> entries;
    for (Entry* const* slot = first; slot != last; ++slot) {
        if (*slot != nullptr) {
            entries.push_back(*slot);
        }
    }
    return entries;
}

} // namespace

namespace quenmar::platform::framework {

std::vector<ArxCommandEntry*> CommandTable() {
    return Walk<ArxCommandEntry>(__start_ARXCOMMA, __stop_ARXCOMMA);
}

std::vector<AdsSymbolEntry*> LispFunctionTable() {
    return Walk<AdsSymbolEntry>(__start_ADSSYMBO, __stop_ADSSYMBO);
}

std::vector<DbxClassEntry*> ClassTable() {
    return Walk<DbxClassEntry>(__start_DBXCUSTO, __stop_DBXCUSTO);
}

} // namespace quenmar::platform::framework
