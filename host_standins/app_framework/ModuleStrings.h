// The module's string table, as the registration tables read it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quenmar::platform::framework {

/// \brief Copies string \p id of the module's string table into \p buffer.
///
/// At most \p capacity - 1 characters are copied, then a terminating zero.
/// \returns the number of characters copied; 0, with an empty \p buffer, when the table has no
///          string \p id.
int LoadModuleString(unsigned id, wchar_t* buffer, int capacity);

/// \brief Sets the module's string table.
///
/// On Windows the table is a resource of the module file; elsewhere nothing carries it, and this
/// puts it in place. A module without strings that anything reads never calls it.
void SetModuleStrings(std::vector<std::pair<unsigned, std::wstring>> strings);

} // namespace quenmar::platform::framework
