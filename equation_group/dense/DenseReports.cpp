// The progress reports and the zero-pivot message of every dense kernel, in a unit built for any
// processor.
#include "equation_group/dense/DenseReports.h"
#include "support/DebugChannel.h"

#include <cstddef>

namespace quenmar::equation_group {

void WriteDensePivotMessage(std::size_t step, double value) {
    platform::WriteMessage(QE_MESSAGE_DENSE_PIVOT_REPLACED, static_cast<int>(step),
                           static_cast<int>(step), value);
}

bool DenseProgress::Wanted() const {
    return (source_ != nullptr ? *source_ : fixed_) != nullptr;
}

void DenseProgress::Report(std::size_t step, std::size_t count) const {
    const DenseProgressCallback callback = source_ != nullptr ? *source_ : fixed_;
    if (callback != nullptr) {
        callback(static_cast<int>(step), static_cast<int>(count));
    }
}

} // namespace quenmar::equation_group
