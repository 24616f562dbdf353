// The module's three registration tables: commands, AutoLISP functions and custom classes.
//
// Each table is a section of its own in the module file, holding pointers to entries between
// an 8-byte start marker and an 8-byte end marker, all of whose bytes are zero. The linker
// gathers into it every slot that the entry macros below place there; a table without entries
// is just its 16 zero bytes. Walks skip zero slots, so the markers are never entries.
#pragma once

#include "host_standins/host_services/AcEdCommandStack.h"
#include "host_standins/host_services/AutoLisp.h"

#include <vector>

class AcRxClass;

/// \brief A command that the module adds to the host's command stack at init.
struct ArxCommandEntry {
    const wchar_t* groupName;
    const wchar_t* globalName;
    /// nullptr: the name is string \p localNameId of the module's string table.
    const wchar_t* localName;
    unsigned localNameId;
    int flags;
    AcRxFunctionPtr function;
};

/// \brief An AutoLISP function that the module defines for each drawing.
struct AdsSymbolEntry {
    /// nullptr: the name is string \p nameId of the module's string table.
    const wchar_t* name;
    unsigned nameId;
    AcedLispFunction function;
    /// true: the function is also registered with acedRegFunc.
    bool registerFunction;
};

/// \brief A custom class that the module registers with the host.
struct DbxClassEntry {
    /// The class's descriptor; valid after rxInit ran.
    AcRxClass* (*desc)();
    /// Creates the class's descriptor in the host.
    void (*rxInit)();
    /// Set once rxInit ran, cleared when the class is unregistered.
    bool registered;
};

namespace quenmar::platform::framework {

/// The non-empty slots of each table, in the order the linker laid them out.
std::vector<ArxCommandEntry*> CommandTable();
std::vector<AdsSymbolEntry*> LispFunctionTable();
std::vector<DbxClassEntry*> ClassTable();

} // namespace quenmar::platform::framework

// A slot of table \p name: a pointer object placed in the section of that name. The section
// names are the eight characters a PE section header holds.
#if defined(_MSC_VER)
#pragma section("ARXCOMMA", read, write)
#pragma section("ADSSYMBO", read, write)
#pragma section("DBXCUSTO", read, write)
#define QUENMAR_TABLE_SLOT(name) __declspec(allocate(#name))
#else
#define QUENMAR_TABLE_SLOT(name) __attribute__((section(#name), used))
#endif

/// Enters a command in the module's command table.
#define QUENMAR_ARX_COMMAND(id, group, globalName, localName, localNameId, flags, function)        \
    static ArxCommandEntry id##_command = {group,       globalName, localName,                     \
                                           localNameId, flags,      function};                     \
    QUENMAR_TABLE_SLOT(ARXCOMMA) static ArxCommandEntry* id##_command_slot = &id##_command

/// Enters an AutoLISP function in the module's function table.
#define QUENMAR_ADS_SYMBOL(id, name, nameId, function, registerFunction)                           \
    static AdsSymbolEntry id##_symbol = {name, nameId, function, registerFunction};                \
    QUENMAR_TABLE_SLOT(ADSSYMBO) static AdsSymbolEntry* id##_symbol_slot = &id##_symbol

/// Enters a custom class in the module's class table.
#define QUENMAR_DBX_CLASS(id, desc, rxInit)                                                        \
    static DbxClassEntry id##_class = {desc, rxInit, false};                                       \
    QUENMAR_TABLE_SLOT(DBXCUSTO) static DbxClassEntry* id##_class_slot = &id##_class
