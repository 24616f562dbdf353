// The small path of the pivoting factorisation in standard C++, and what every unit's small path
// takes.
#include "equation_group/dense/DensePortableOps.h"
#include "equation_group/pivoting/PivotingLuSmallKernel.h"

namespace quenmar::equation_group {

namespace {

struct SmallPortableOps : PortableOps {
    static constexpr std::size_t kLanes = 4;
};

} // namespace

bool PivotingLuSmallTakes(const PivotingLuMatrix& m) {
    return m.n <= kPivotingLuSmallMost && m.stride >= m.n &&
           m.stride % kPivotingLuSmallStrideMultiple == 0;
}

std::size_t FactorPivotingLuSmallPortable(const PivotingLuMatrix& m, DenseProgress progress) {
    return PivotingLuSmallKernel<SmallPortableOps>::Run(m, progress);
}

} // namespace quenmar::equation_group
