// How the results of a solve are compared with a reference: every value bit for bit, -0.0 and
// subnormals included, except that the sign and payload of a NaN are open. IEEE 754 leaves them
// to the hardware where a NaN is made or passed on, and which operand's NaN a product passes on
// depends on the order in which the compiler or a vector kernel puts the operands. A message may
// therefore print a NaN with either sign ("nan" or "-nan" with glibc); nothing else in it may
// differ. Every unit test and fuzz harness that compares solver results uses these functions.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace nanrule {

/// Identical bits, or both NaN.
inline bool SameResult(double a, double b) {
    std::uint64_t a_bits;
    std::uint64_t b_bits;
    std::memcpy(&a_bits, &a, sizeof a_bits);
    std::memcpy(&b_bits, &b, sizeof b_bits);
    return a_bits == b_bits || (a != a && b != b);
}

/// \returns the first index where the two sequences differ by SameResult(), or the length of the
///          shorter one when they agree that far.
inline std::size_t FirstDifference(const std::vector<double>& a, const std::vector<double>& b) {
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t p = 0;
    while (p < common && SameResult(a[p], b[p])) {
        ++p;
    }
    return p;
}

inline bool SameResults(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && FirstDifference(a, b) == a.size();
}

/// Every text "%lf" gives a NaN in this C runtime, narrow and wide, of either sign, quiet or
/// signalling, with or without a payload; the longest first, so that "-nan" is found before
/// "nan".
inline const std::vector<std::wstring>& NaNTexts() {
    static const std::vector<std::wstring> texts = [] {
        std::vector<std::wstring> found = {L"nan", L"-nan"};
        const std::uint64_t patterns[] = {0x7ff8000000000000u, 0x7ff80000deadbeefu,
                                          0x7ff0000000000001u, 0x7fffffffffffffffu};
        for (const std::uint64_t positive : patterns) {
            for (const std::uint64_t bits : {positive, positive | 0x8000000000000000u}) {
                double value;
                std::memcpy(&value, &bits, sizeof value);
                char narrow[64];
                std::snprintf(narrow, sizeof narrow, "%lf", value);
                found.emplace_back(narrow, narrow + std::strlen(narrow));
                wchar_t wide[64];
                std::swprintf(wide, sizeof wide / sizeof wide[0], L"%lf", value);
                found.emplace_back(wide);
            }
        }
        std::sort(found.begin(), found.end(), [](const std::wstring& x, const std::wstring& y) {
            return x.size() != y.size() ? x.size() > y.size() : x < y;
        });
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }();
    return texts;
}

/// The text with every NaN text replaced by one mark that no message contains.
inline std::wstring WithoutNaNSigns(const std::wstring& text) {
    std::wstring out;
    for (std::size_t p = 0; p < text.size();) {
        bool matched = false;
        for (const std::wstring& nan : NaNTexts()) {
            if (text.compare(p, nan.size(), nan) == 0) {
                out += L'\xfffe';
                p += nan.size();
                matched = true;
                break;
            }
        }
        if (!matched) {
            out += text[p++];
        }
    }
    return out;
}

/// The same text, or texts that differ only in how a NaN is printed.
inline bool SameText(const std::wstring& a, const std::wstring& b) {
    return a == b || WithoutNaNSigns(a) == WithoutNaNSigns(b);
}

inline bool SameTexts(const std::vector<std::wstring>& a, const std::vector<std::wstring>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameText(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace nanrule
