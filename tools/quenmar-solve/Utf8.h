// The library's wide messages as UTF-8, independent of the C library's locale. The tool keeps its
// own copy: it sees only the library's public headers, as any program does.
#pragma once

#include <string>

namespace utf8 {

/// Appends the UTF-8 form of the code point \p cp, which must be a Unicode scalar value.
inline void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

/// \brief Converts a NUL-terminated wide string to UTF-8.
///
/// wchar_t holds UTF-32 on Linux and UTF-16 on Windows; both are read, and a lone surrogate or a
/// value beyond U+10FFFF becomes U+FFFD.
inline std::string WideToUtf8(const wchar_t* text) {
    std::string out;
    for (const wchar_t* p = text; *p != L'\0'; ++p) {
        char32_t cp = static_cast<char32_t>(*p);
        if (sizeof(wchar_t) == 2 && cp >= 0xD800 && cp < 0xDC00 &&
            static_cast<char32_t>(p[1]) >= 0xDC00 && static_cast<char32_t>(p[1]) < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(p[1]) - 0xDC00);
            ++p;
        }
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

} // namespace utf8
