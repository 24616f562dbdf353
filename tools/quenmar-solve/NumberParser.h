// Numbers in files and on the command line, read the same way everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace numbers {

enum class ParseStatus { Ok, Malformed, OutOfRange, NotFinite };

/// \brief Reads a decimal floating-point number: an optional sign, digits with an optional point
/// and exponent. The whole text must be the number.
///
/// Independent of the locale. "inf" and "nan" are read but reported as NotFinite; a value beyond
/// the range of double is OutOfRange.
/// \param value receives the number when the result is Ok.
ParseStatus ParseDouble(std::string_view text, double& value);

/// \brief Reads a whole number (an optional sign and decimal digits) as the double that equals
/// it exactly.
///
/// OutOfRange when no double equals it (beyond 2^53 most integers have none, beyond the range of
/// double none has); Malformed for anything but a sign and digits.
/// \param value receives the number when the result is Ok.
ParseStatus ParseExactInteger(std::string_view text, double& value);

/// \brief Reads a whole number made of decimal digits only (no sign, no base prefix).
/// \param value receives the number when the result is Ok.
ParseStatus ParseUnsigned(std::string_view text, std::uint64_t& value);

/// \brief Reads a signed 32-bit whole number: an optional sign and decimal digits. "010" is ten.
/// \param value receives the number when the result is Ok.
ParseStatus ParseInt(std::string_view text, int& value);

/// \brief \p text fit to appear in a message: quoted, at most 40 characters, every byte outside
/// printable ASCII shown as '?'.
std::string Quote(std::string_view text);

} // namespace numbers
