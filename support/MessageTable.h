// Library-internal: the one table of the library's messages.
#pragma once

#include <QuenmarMessages.h>

#include <cstddef>

namespace quenmar::platform {

/// One row of the table: the public description and the wide legacy text (or its format) that
/// the legacy sink receives.
struct MessageEntry {
    qe_message_code code;
    const char* name;
    qe_message_kind kind;
    const wchar_t* legacy_text;
    const char* english_text;
    const char* written_by;
    const char* meaning;
    const char* action;
};

/// Every message, in the order of its code, from QE_MESSAGE_BISECTION_NO_BRACKET on.
const MessageEntry* MessageEntries();
std::size_t MessageEntryCount();

/// The row of \p code, or null for QE_MESSAGE_NONE and any value that is no code.
const MessageEntry* FindMessageEntry(qe_message_code code);

/// The public description of \p code (texts in UTF-8), or null as above.
const qe_message_info* FindMessageInfo(qe_message_code code);

} // namespace quenmar::platform
