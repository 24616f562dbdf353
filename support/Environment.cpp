// The process environment, read without the calls MSVC's runtime deprecates.
#include "support/Environment.h"

#include <cstdlib>

namespace quenmar::platform {

std::optional<std::string> EnvironmentValue(const char* name) {
#ifdef _MSC_VER
    char* value = nullptr;
    std::size_t length = 0;
    if (_dupenv_s(&value, &length, name) != 0 || value == nullptr) {
        return std::nullopt;
    }
    std::string copy(value);
    std::free(value);
    return copy;
#else
    const char* const value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
#endif
}

} // namespace quenmar::platform
