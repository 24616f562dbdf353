// What the linear command says about memory: before a dense solve that takes most of it, and
// after a sparse solve that ran out of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// \brief A warning for a dense solve of \p n unknowns that will take more than half of the
/// machine's \p installed memory (0: not known), with \p copy_bytes for the copy kept for the
/// residual check; nothing otherwise.
std::optional<std::string> DenseMemoryWarning(std::uint32_t n, std::uint64_t copy_bytes,
                                              std::uint64_t installed);

/// \brief What to try after the sparse solver ran out of memory on \p n unknowns: the dense
/// solver where it takes that many and the machine holds its matrix, else why not.
std::string SparseMemoryAdvice(std::uint32_t n, std::uint64_t installed);

/// \p bytes in gigabytes, one decimal: "12.7 GB".
std::string Gigabytes(std::uint64_t bytes);
