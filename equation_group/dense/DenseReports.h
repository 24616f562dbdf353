// Library-internal: how every dense kernel reports, the plain loop and the fast kernels alike: the
// progress reports to the solver's callback and the message for a pivot that had to be replaced.
#pragma once

#include <cstddef>

namespace quenmar::equation_group {

using DenseProgressCallback = void (*)(int step, int count);

/// \brief Where a kernel sends its progress reports.
///
/// It follows the solver's callback variable: each report reads the callback as it stands then,
/// so that a callback set or cleared during a solve, from inside a report for instance, takes
/// effect at the next report. It may also hold one fixed callback, or none.
///
/// Report() is defined in a unit built for any processor: the units built for AVX2 call it but
/// must not hold a copy of it that the linker could choose for everyone.
class DenseProgress {
public:
    /// No reports.
    DenseProgress(std::nullptr_t = nullptr) {}
    /// Reports to `callback` (none where it is null).
    DenseProgress(DenseProgressCallback callback) : fixed_(callback) {}
    /// Reports to whatever `*source` holds at each report.
    explicit DenseProgress(const DenseProgressCallback* source) : source_(source) {}

    /// \returns whether a report made now would reach a callback.
    bool Wanted() const;
    /// Calls the callback as it stands now, if any, with (step, count).
    void Report(std::size_t step, std::size_t count) const;

private:
    const DenseProgressCallback* source_ = nullptr;
    DenseProgressCallback fixed_ = nullptr;
};

/// Writes the message for the zero pivot `value` found at step `step`; every kernel reports
/// through it.
void WriteDensePivotMessage(std::size_t step, double value);

} // namespace quenmar::equation_group
