// Library-internal: the thread count a linear solve uses.
#pragma once

#include <optional>
#include <string_view>

namespace quenmar::platform {

/// \returns the threads a solve that starts now may use, the calling thread included, at least
///          1: the count given to SetSolverThreadCount(), else that of QUENMAR_NUM_THREADS (read
///          on the first call, with one message if it is not a positive whole number), else 1.
/// \note Safe to call from any thread.
unsigned SolverThreadCount();

/// \returns the value of `text` when it is a positive whole number that fits an int (decimal
///          digits only, no sign, no blanks), nothing otherwise.
std::optional<int> ParseThreadCount(std::string_view text);

} // namespace quenmar::platform
