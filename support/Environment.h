// Library-internal: reading the process environment the same way on every C runtime.
#pragma once

#include <optional>
#include <string>

namespace quenmar::platform {

/// \returns the value of the environment variable `name`, nothing where it is not set.
/// \note MSVC's runtime deprecates std::getenv; this reads through _dupenv_s there.
std::optional<std::string> EnvironmentValue(const char* name);

} // namespace quenmar::platform
