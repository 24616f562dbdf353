// The module's string table where no resources carry it.
#include "host_standins/app_framework/ModuleStrings.h"

#include <algorithm>
#include <cwchar>

namespace quenmar::platform::framework {

namespace {

std::vector<std::pair<unsigned, std::wstring>>& Strings() {
    // Constructed on first use; the module's own copy of the framework owns it.
    static std::vector<std::pair<unsigned, std::wstring>> strings;
    return strings;
}

} // namespace

int LoadModuleString(unsigned id, wchar_t* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) {
        return 0;
    }
    buffer[0] = L'\0';
    const auto& strings = Strings();
    const auto found = std::find_if(strings.begin(), strings.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    if (found == strings.end()) {
        return 0;
    }
    const std::size_t count =
        std::min(found->second.size(), static_cast<std::size_t>(capacity) - 1);
    std::wmemcpy(buffer, found->second.data(), count);
    buffer[count] = L'\0';
    return static_cast<int>(count);
}

void SetModuleStrings(std::vector<std::pair<unsigned, std::wstring>> strings) {
    Strings() = std::move(strings);
}

} // namespace quenmar::platform::framework
