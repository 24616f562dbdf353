// The tables' slots in a PE file, found at run time in the section headers of the image that
// holds this code.
//
// A PE linker bounds no section with symbols of its own, and GNU ld does not order the grouped
// sections name$a, name$m, name$z by their suffix; so each table is one section, and its header
// says where it is mapped and how many bytes it holds.
#include "host_standins/app_framework/TableSlots.h"
#include "host_standins/win_types/WinTypes.h"

#include <cstddef>
#include <cstring>

// The DOS header at the start of the image that this code is linked into: MSVC's and GNU ld's
// linkers both define it.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

struct MappedSection {
    const unsigned char* start = nullptr;
    std::size_t size = 0;
};

// The section's name has exactly the eight characters that its header holds.
MappedSection FindSection(const char (&name)[IMAGE_SIZEOF_SHORT_NAME + 1]) {
    const auto* image = reinterpret_cast<const unsigned char*>(&__ImageBase);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + __ImageBase.e_lfanew);
    const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        if (std::memcmp(section->Name, name, IMAGE_SIZEOF_SHORT_NAME) == 0) {
            // The virtual size is the section's contents; the raw size is padded to the file's
            // alignment, and stands in only where a linker leaves the virtual size out.
            const std::size_t size =
                section->Misc.VirtualSize != 0 ? section->Misc.VirtualSize : section->SizeOfRawData;
            return {image + section->VirtualAddress, size};
        }
    }
    return {};
}

template <typename Entry>
quenmar::platform::framework::TableSlots<Entry>
SlotsOf(const char (&name)[IMAGE_SIZEOF_SHORT_NAME + 1]) {
    const MappedSection section = FindSection(name);
    if (section.start == nullptr) {
        return {};
    }
    // The section holds nothing but slots, each of them an Entry* object.
    const auto* first = reinterpret_cast<Entry* const*>(section.start);
    return {first, first + section.size / sizeof(Entry*)};
}

} // namespace

namespace quenmar::platform::framework {

TableSlots<ArxCommandEntry> CommandSlots() {
    return SlotsOf<ArxCommandEntry>("ARXCOMMA");
}

TableSlots<AdsSymbolEntry> LispFunctionSlots() {
    return SlotsOf<AdsSymbolEntry>("ADSSYMBO");
}

TableSlots<DbxClassEntry> ClassSlots() {
    return SlotsOf<DbxClassEntry>("DBXCUSTO");
}

} // namespace quenmar::platform::framework
