// %.17g into a std::string.
#include "Format.h"

#include <cstdio>

std::string FormatDouble(double value) {
    // The longest %.17g text is 24 characters ("-1.2345678901234567e-308").
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%.17g", value);
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof buffer) {
        return "nan";
    }
    return std::string(buffer, static_cast<std::size_t>(length));
}
