// Comparison of a dense matrix with the reference by the rule of helpers/NaNRule.h (bit for bit,
// any NaN for any NaN), naming the first difference.
#pragma once

#include "DenseReference.h"
#include "helpers/Bits.h"
#include "helpers/NaNRule.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

/// A double with its bit pattern in hexadecimal, for failure messages.
inline std::string Describe(double value) {
    std::ostringstream out;
    out.precision(17);
    out << value << " (bits 0x" << std::hex << BitsOf(value) << ")";
    return out.str();
}

inline ::testing::AssertionResult SameMatrix(const std::vector<double>& actual,
                                             const DenseReference& expected) {
    if (nanrule::SameResults(actual, expected.a)) {
        return ::testing::AssertionSuccess();
    }
    if (actual.size() != expected.a.size()) {
        return ::testing::AssertionFailure()
               << "size " << actual.size() << ", expected " << expected.a.size();
    }
    const std::size_t stride = std::size_t(expected.n) + 2;
    const std::size_t p = nanrule::FirstDifference(actual, expected.a);
    return ::testing::AssertionFailure()
           << "first difference at A[" << p / stride << "][" << p % stride
           << "]: " << Describe(actual[p]) << ", expected " << Describe(expected.a[p]);
}
