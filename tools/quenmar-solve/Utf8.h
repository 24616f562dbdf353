// The library's messages are wide strings; this program writes UTF-8.
#pragma once

#include <string>

/// \brief Converts a NUL-terminated wide string to UTF-8.
///
/// wchar_t holds UTF-32 on Linux and UTF-16 on Windows; both are read, and a lone surrogate or a
/// value beyond U+10FFFF becomes U+FFFD. The C library's locale plays no part.
std::string WideToUtf8(const wchar_t* text);

/// Appends the UTF-8 form of the code point \p cp, which must be a Unicode scalar value.
void AppendUtf8(std::string& out, char32_t cp);
