// Library-internal: keeps a function out of its callers, for kernels whose register allocation
// is fragile once inlined into larger code.
#pragma once

#if defined(_MSC_VER) && !defined(__clang__)
#define QUENMAR_NOINLINE __declspec(noinline)
#elif defined(__GNUC__) || defined(__clang__)
#define QUENMAR_NOINLINE __attribute__((noinline))
#else
#define QUENMAR_NOINLINE
#endif
