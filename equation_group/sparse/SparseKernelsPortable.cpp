// The sparse kernels in standard C++: they run anywhere, and every other set's kernels give
// their bits.
#include "equation_group/sparse/SparseKernels.h"

#include <cmath>

namespace quenmar::equation_group {

namespace {

// Each pivot row is taken over the whole run before the next, so every w[k] receives its
// differences in pivot order, which fixes the rounding. A count or length of zero leaves w as it
// is.
void SubtractScaledPortable(double* w, const double* const* p, const double* f, unsigned count,
                            std::size_t length) {
    for (unsigned q = 0; q < count; ++q) {
        const double* row = p[q];
        const double factor = f[q];
        for (std::size_t k = 0; k < length; ++k) {
            w[k] = w[k] - row[k] * factor;
        }
    }
}

// Works on local copies, one row at a time, each factor coming from the head as the row's earlier
// pivots left it. With heads 6 and 13, d[0] = 2 and p[0] starting 2, 4, the first factor is 3 and
// the second is formed from 13 - 12 = 1. On false, h and c are unchanged, but f and present may be
// partly written.
bool HeadFactorsPortable(double* const* h, const double* const* p, const double* d, double* c,
                         const double* pc, double* f, unsigned* present) {
    constexpr unsigned kPivots = kSparseKernelPivots;
    double head[kSparseTileRows][kPivots];
    double constant[kSparseTileRows];
    for (unsigned r = 0; r < kSparseTileRows; ++r) {
        present[r] = 0;
        constant[r] = c[r];
        for (unsigned k = 0; k < kPivots; ++k) {
            head[r][k] = h[r][k];
        }
        for (unsigned q = 0; q < kPivots; ++q) {
            double& factor = f[r * kPivots + q];
            factor = 0.0;
            // A zero of either sign gives factor 0.0 and no bit in present; a NaN passes on to the
            // finiteness check.
            if (head[r][q] == 0.0) {
                continue;
            }
            factor = head[r][q] / d[q];
            if (!std::isfinite(factor)) {
                return false;
            }
            present[r] |= 1u << q;
            for (unsigned k = q; k < kPivots; ++k) {
                head[r][k] = head[r][k] - p[q][k] * factor;
            }
            constant[r] = constant[r] - pc[q] * factor;
        }
    }
    for (unsigned r = 0; r < kSparseTileRows; ++r) {
        for (unsigned k = 0; k < kPivots; ++k) {
            h[r][k] = head[r][k];
        }
        c[r] = constant[r];
    }
    return true;
}

void SubtractScaledTilePortable(double* const* w, const double* const* p, const double* f,
                                std::size_t length) {
    for (unsigned r = 0; r < kSparseTileRows; ++r) {
        SubtractScaledPortable(w[r], p, f + r * kSparseKernelPivots, kSparseKernelPivots, length);
    }
}

void SubtractScaledWideTilePortable(double* const* w, std::size_t rows, const double* const* p,
                                    const double* f, unsigned count, std::size_t length) {
    for (std::size_t r = 0; r < rows; ++r) {
        // Rows' factors lie kSparseWindowPivots apart whatever count is; a larger count would run
        // into the next row's factors.
        SubtractScaledPortable(w[r], p, f + r * kSparseWindowPivots, count, length);
    }
}

// Returns the number of groups applied to all rows. A zero head or a factor that is not finite in
// group g returns g, with the groups before it finished. The local arrays limit rows to
// kSparseWideRows.
std::size_t SubtractScaledBlockPortable(const SparseBlockTask& task) {
    constexpr unsigned kPivots = kSparseKernelPivots;
    const std::size_t rows = task.rows;
    for (std::size_t g = 0; g < task.groups; ++g) {
        const std::size_t head = g * kPivots;
        // The group's own columns first, on copies, so that a stop leaves the group undone.
        double heads[kSparseWideRows][kPivots];
        double constants[kSparseWideRows];
        double factors[kSparseWideRows][kPivots];
        for (std::size_t r = 0; r < rows; ++r) {
            constants[r] = task.c[r];
            for (unsigned k = 0; k < kPivots; ++k) {
                heads[r][k] = task.w[r][head + k];
            }
            for (unsigned q = 0; q < kPivots; ++q) {
                if (heads[r][q] == 0.0) {
                    return g;
                }
                const double f = heads[r][q] / task.d[head + q];
                if (!std::isfinite(f)) {
                    return g;
                }
                factors[r][q] = f;
                const double* pivot = task.p[head + q] + head;
                for (unsigned k = q; k < kPivots; ++k) {
                    heads[r][k] = heads[r][k] - pivot[k] * f;
                }
                constants[r] = constants[r] - task.pc[head + q] * f;
            }
        }
        // No row can stop the group any more, so writing starts here. These runs also update the
        // columns that the next group reads as its heads.
        for (std::size_t r = 0; r < rows; ++r) {
            for (unsigned k = 0; k < kPivots; ++k) {
                task.w[r][head + k] = heads[r][k];
            }
            task.c[r] = constants[r];
            // Ends are exclusive and stored group by group: with 8 rows, group 1 reads end[8 + r]
            // and covers columns 8 to end - 1.
            const std::size_t end = task.end[g * rows + r];
            for (unsigned q = 0; q < kPivots; ++q) {
                const double* pivot = task.p[head + q];
                const double f = factors[r][q];
                for (std::size_t k = head + kPivots; k < end; ++k) {
                    task.w[r][k] = task.w[r][k] - pivot[k] * f;
                }
            }
        }
    }
    return task.groups;
}

} // namespace

// Asks that all rows of a group end at the same column and that ends do not fall from group to
// group; no groups at all count as shared.
bool SparseRowsShareRuns(const SparseBlockTask& task) {
    if (task.groups == 0 || task.groups > kSparseColumnGroups) {
        return task.groups == 0;
    }
    // Differences gathered without an early exit, so that the loops run as vector code: the
    // planning asks for every call.
    unsigned differ = 0;
    unsigned shrink = 0;
    for (std::size_t g = 0; g < task.groups; ++g) {
        const unsigned* end = task.end + g * task.rows;
        for (std::size_t r = 1; r < task.rows; ++r) {
            differ |= end[r] ^ end[0];
        }
        if (g > 0) {
            shrink |= end[0] < end[-static_cast<std::ptrdiff_t>(task.rows)] ? 1u : 0u;
        }
    }
    const unsigned last = task.end[(task.groups - 1) * task.rows];
    // As ends do not fall, the last is the largest and testing it covers every group; with 2
    // groups it may be at most 8 + kSparseColumnReach.
    return differ == 0 && shrink == 0 &&
           last <= kSparseKernelPivots * task.groups + kSparseColumnReach;
}

const SparseKernels& SparsePortableKernels() {
    static constexpr SparseKernels kKernels = {
        &SubtractScaledPortable, &HeadFactorsPortable, &SubtractScaledTilePortable,
        &SubtractScaledBlockPortable, &SubtractScaledWideTilePortable};
    return kKernels;
}

} // namespace quenmar::equation_group
