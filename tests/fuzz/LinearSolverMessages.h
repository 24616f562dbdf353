// The messages of the linear solvers that do not depend on the elimination: the index checks and
// the lines of the coefficient dump, composed here independently of the library.
#pragma once

#include <cstdio>
#include <string>

namespace linearmessages {

const std::wstring kIndexZero = L"EQS:i的值不能小于等于零";
const std::wstring kIndexRange = L"EQS:i,j的值不合理";

/// The message with which an (i, j) pair is rejected, empty when it is valid.
inline std::wstring IndexCheck(unsigned i, unsigned j, unsigned n) {
    if (i == 0) {
        return kIndexZero;
    }
    if (i > n || j > n) {
        return kIndexRange;
    }
    return std::wstring();
}

/// The message with which GetX rejects i, empty when it is valid.
inline std::wstring RowCheck(unsigned i, unsigned n) {
    return IndexCheck(i, 0, n);
}

/// "EQS:A%d%d = %lf": the indexes run together, the value in fixed notation with six decimals.
inline std::wstring DumpLine(unsigned i, unsigned j, double value) {
    char number[400];
    std::snprintf(number, sizeof number, "%lf", value);
    std::wstring line = L"EQS:A" + std::to_wstring(i) + std::to_wstring(j) + L" = ";
    for (const char* c = number; *c != '\0'; ++c) {
        line += static_cast<wchar_t>(*c);
    }
    return line;
}

} // namespace linearmessages
