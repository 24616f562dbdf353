// Library-internal: the highest instruction set the kernels may use, the processor's best under
// the user's cap (SetSolverInstructionSetCap, else QUENMAR_ISA).
#pragma once

#include <optional>
#include <string_view>

namespace quenmar::platform {

/// The instruction sets the kernels are written for; each one includes those before it.
enum class InstructionSet {
    kPortable = 0, ///< standard C++ only
    kAvx2 = 1,     ///< 256-bit vectors
    kAvx512 = 2,   ///< 512-bit vectors and mask registers (AVX-512 Foundation), with AVX2
};

/// \returns the set that `text` names, as QUENMAR_ISA takes it: "portable", "avx2" or
///          "avx512", in any case; nothing for every other text, the empty one included.
std::optional<InstructionSet> ParseInstructionSet(std::string_view text);

/// \returns the highest set QUENMAR_ISA allows: the set it names, read on the first call; kAvx512
///          where it is not set, or where its value names no set, which writes one message.
/// \note Safe to call from any thread.
InstructionSet EnvironmentInstructionSetCap();

/// \returns the cap in force: the one SetSolverInstructionSetCap() set, else
///          EnvironmentInstructionSetCap(); read anew on every call.
/// \note Safe to call from any thread.
InstructionSet InstructionSetCap();

/// \returns the highest set both this processor runs and InstructionSetCap() allows: a cap
///          above what the processor has means what it has.
/// \note Safe to call from any thread.
InstructionSet UsableInstructionSet();

} // namespace quenmar::platform
