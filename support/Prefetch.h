// Library-internal: a hint that memory will be used soon, where the processor takes one.
#pragma once

#if defined(__SSE__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 1)
#include <xmmintrin.h>
#define QUENMAR_HAS_PREFETCH 1
#endif

namespace quenmar::platform {

/// \brief Asks the processor to bring the cache line that holds \p address into its cache; the
///        address need not be valid, nothing is read.
inline void Prefetch(const void* address) noexcept {
#ifdef QUENMAR_HAS_PREFETCH
    _mm_prefetch(static_cast<const char*>(address), _MM_HINT_T0);
#else
    (void)address;
#endif
}

} // namespace quenmar::platform
