// The small path of the pivoting factorisation with 256-bit AVX2 vectors. This unit alone is
// compiled for AVX2; it is entered only after the processor has been found to support it.
#include "equation_group/pivoting/PivotingLuSmall.h"

#if defined(__AVX2__)

#include "equation_group/dense/DenseAvx2Ops.h"
#include "equation_group/pivoting/PivotingLuSmallKernel.h"

namespace quenmar::equation_group {

namespace {

struct SmallAvx2Ops : Avx2Ops {
    static constexpr std::size_t kLanes = 4;
};

} // namespace

std::size_t FactorPivotingLuSmallAvx2(const PivotingLuMatrix& m, DenseProgress progress) {
    return PivotingLuSmallKernel<SmallAvx2Ops>::Run(m, progress);
}

} // namespace quenmar::equation_group

#else

namespace quenmar::equation_group {

// Built without AVX2: DenseAvx2Available() is then false and nothing here runs.
std::size_t FactorPivotingLuSmallAvx2(const PivotingLuMatrix& m, DenseProgress progress) {
    return FactorPivotingLuSmallPortable(m, progress);
}

} // namespace quenmar::equation_group

#endif
