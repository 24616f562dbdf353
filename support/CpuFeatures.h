// Library-internal: what the processor the library runs on can execute, for kernels that choose
// an instruction set at run time.
#pragma once

namespace quenmar::platform {

/// \brief Whether this processor executes AVX2 and the operating system saves the 256-bit
///        register state across context switches.
/// \returns true only when both hold; false on processors that are not x86 and on compilers
///          for which the library has no detection.
/// \note Detected once, on the first call; safe to call from any thread.
bool CpuSupportsAvx2();

/// \brief Whether this processor executes AVX-512 Foundation and the operating system saves the
///        512-bit and mask register state.
/// \note As CpuSupportsAvx2().
bool CpuSupportsAvx512();

} // namespace quenmar::platform
