// The kernel the dense solver runs.
#include "equation_group/DenseElimination.h"

namespace quenmar::equation_group {

void EliminateDense(double* a, unsigned n, DenseProgressCallback progress) {
    EliminateDensePlain(a, n, progress);
}

} // namespace quenmar::equation_group
