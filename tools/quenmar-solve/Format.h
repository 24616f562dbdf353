// How this program writes a double.
#pragma once

#include <string>

/// \brief \p value with printf's "%.17g": enough digits to read back the same double.
///
/// Written in the "C" locale's form (this program never changes the locale), so the decimal
/// separator is always '.'. Infinities and NaN come out as printf writes them ("inf", "nan").
std::string FormatDouble(double value);
