// The tables' slots in an ELF file: the linker bounds each section whose name is a C identifier
// with __start_ and __stop_ symbols.
#include "host_standins/app_framework/TableSlots.h"

// Declared hidden, the bounds stay this module's own: the loader does not resolve them from
// outside.
#define QUENMAR_SECTION_BOUNDS(name, Entry)                                                        \
    extern "C" __attribute__((visibility("hidden"))) Entry* __start_##name[];                      \
    extern "C" __attribute__((visibility("hidden"))) Entry* __stop_##name[]

QUENMAR_SECTION_BOUNDS(ARXCOMMA, ArxCommandEntry);
QUENMAR_SECTION_BOUNDS(ADSSYMBO, AdsSymbolEntry);
QUENMAR_SECTION_BOUNDS(DBXCUSTO, DbxClassEntry);

namespace quenmar::platform::framework {

TableSlots<ArxCommandEntry> CommandSlots() {
    return {__start_ARXCOMMA, __stop_ARXCOMMA};
}

TableSlots<AdsSymbolEntry> LispFunctionSlots() {
    return {__start_ADSSYMBO, __stop_ADSSYMBO};
}

TableSlots<DbxClassEntry> ClassSlots() {
    return {__start_DBXCUSTO, __stop_DBXCUSTO};
}

} // namespace quenmar::platform::framework
