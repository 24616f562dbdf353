// Library-internal: the vector operation of the sparse solver's windows, in portable code and in
// a unit built for AVX2, chosen at run time.
#pragma once

#include <cstddef>

namespace quenmar::equation_group {

/// The most pivot rows one call of a window kernel subtracts.
constexpr unsigned kSparseKernelPivots = 4;

/// \brief Subtracts up to kSparseKernelPivots scaled pivot rows from one window, in order:
///        w[k] = (...((w[k] - p[0][k] * f[0]) - p[1][k] * f[1]) ...) - p[count - 1][k] * f[count -
///        1] for k in [0, length), each product and difference rounded on its own.
using SparseWindowKernel = void (*)(double* w, const double* const* p, const double* f,
                                    unsigned count, std::size_t length);

/// Which code runs the windows' vector operation.
enum class SparseInstructionSet {
    kPortable, ///< standard C++ only; runs anywhere
    kAvx2,     ///< 256-bit vectors; only where SparseAvx2Available()
};

/// The kernel in standard C++.
void SubtractScaledPortable(double* w, const double* const* p, const double* f, unsigned count,
                            std::size_t length);

/// The kernel with AVX2. \warning Only where SparseAvx2Available().
void SubtractScaledAvx2(double* w, const double* const* p, const double* f, unsigned count,
                        std::size_t length);

/// \returns whether the library was built with the AVX2 kernel (an x86 target whose compiler
///          takes the flag).
bool SparseAvx2KernelBuilt();

/// \returns true when the AVX2 kernel is built in and this processor runs it.
bool SparseAvx2Available();

/// \brief Makes the sparse solver use `set` from now on, or the best available where `set` is
///        not (tests use it to run every path the processor has).
void ForceSparseInstructionSet(SparseInstructionSet set);

/// Undoes ForceSparseInstructionSet(): the best set the processor runs.
void UnforceSparseInstructionSet();

/// \returns the instruction set the sparse solver uses now.
SparseInstructionSet ActiveSparseInstructionSet();

/// \returns the kernel of ActiveSparseInstructionSet().
SparseWindowKernel ActiveSparseWindowKernel();

} // namespace quenmar::equation_group
