// Internal: where the linker put each registration table's slots in this module's file.
#pragma once

#include "host_standins/app_framework/RegistrationTables.h"

namespace quenmar::platform::framework {

/// \brief Every slot of one table's section, markers included, in the order the linker laid
///        them out; empty when the section is missing.
template <typename Entry> struct TableSlots {
    Entry* const* first = nullptr;
    Entry* const* last = nullptr;
};

/// The slots of the command table (section ARXCOMMA) of the module that holds this code.
TableSlots<ArxCommandEntry> CommandSlots();
/// The slots of the AutoLISP function table (section ADSSYMBO).
TableSlots<AdsSymbolEntry> LispFunctionSlots();
/// The slots of the custom-class table (section DBXCUSTO).
TableSlots<DbxClassEntry> ClassSlots();

} // namespace quenmar::platform::framework
