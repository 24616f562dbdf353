// Public API of the solvers' instruction set: which vector instructions the linear solvers use.
#pragma once

#include "support/QuenmarExport.h"

/// \file
/// \brief Which vector instructions the linear solvers may use: SetSolverInstructionSetCap() and
///        GetSolverInstructionSet().

/// \brief Caps the instruction set of every linear solve that starts from now on, as the
///        environment variable `QUENMAR_ISA` does, but at any time and as often as needed.
///
/// The sets are numbered 1 for portable C++ only, 2 for AVX2 and 3 for AVX-512; each includes
/// those before it. A cap above what the processor has means what it has. Every set gives the
/// same bits, messages and progress calls; only the time differs.
///
/// \param cap 1, 2 or 3; 0 restores the cap that `QUENMAR_ISA` gives, or none. Any other value
///            is ignored with a message on the debug-output channel, and nothing changes.
/// \returns the cap set before by this function, 0 when none was set, so that passing it back
///          restores the earlier state.
/// \note Safe to call from any thread, also while solves run: a solve that has chosen its kernel
///       keeps it.
QUENMAR_EXPORT int SetSolverInstructionSetCap(int cap);

/// \brief The instruction set the linear solvers use now: the best this processor has under the
///        cap in force (SetSolverInstructionSetCap(), else `QUENMAR_ISA`).
/// \returns 1 (portable), 2 (AVX2) or 3 (AVX-512).
/// \note Safe to call from any thread.
QUENMAR_EXPORT int GetSolverInstructionSet();
