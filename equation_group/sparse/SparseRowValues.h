// Library-internal: the value tests the sparse elimination applies to entries of rows kept as maps.
#pragma once

#include "equation_group/sparse/SparseRow.h"

#include <cfloat>
#include <cmath>

namespace quenmar::equation_group {

inline double ValueOrZero(const SparseRow& row, int key) {
    const double* value = row.Find(key);
    return value != nullptr ? *value : 0.0;
}

// Values for which x - 0.0 * f may differ from x: zeros (the difference is a zero, which is
// removed), NaNs (the result is a NaN the hardware chooses) and subnormals (flushed to zero where
// the floating-point environment treats them as zero). For any other x it is x exactly.
inline bool IsUnusual(double x) {
    return !(std::fabs(x) >= DBL_MIN);
}

} // namespace quenmar::equation_group
