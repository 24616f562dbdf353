// Library-internal: small 512-bit vector helpers for the solvers' AVX-512 kernels. Include it only
// from units compiled for AVX-512: its functions are local to each such unit, so code built for
// AVX-512 is never chosen by the linker for a caller on a processor without it.
#pragma once

#include <immintrin.h>

#include <cstddef>

namespace quenmar::platform {
namespace {

// The first `count` lanes (0..8) of a vector of eight doubles: the columns left at a run's end,
// computed like the others while nothing beyond the run is read or written.
inline __mmask8 TailMask8(std::size_t count) {
    return static_cast<__mmask8>((1u << count) - 1u);
}

} // namespace
} // namespace quenmar::platform
