// Processor feature detection through cpuid and xgetbv.
#include "support/CpuFeatures.h"

#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
#include <immintrin.h>
#include <intrin.h>
#define QUENMAR_CPUID_MSVC 1
#elif (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <cpuid.h>
#define QUENMAR_CPUID_GNU 1
#endif

namespace quenmar::platform {

namespace {

#if defined(QUENMAR_CPUID_MSVC) || defined(QUENMAR_CPUID_GNU)

struct CpuidRegisters {
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
};

CpuidRegisters Cpuid(unsigned leaf, unsigned subleaf) {
    CpuidRegisters registers;
#if defined(QUENMAR_CPUID_MSVC)
    int values[4] = {};
    __cpuidex(values, static_cast<int>(leaf), static_cast<int>(subleaf));
    registers.eax = static_cast<unsigned>(values[0]);
    registers.ebx = static_cast<unsigned>(values[1]);
    registers.ecx = static_cast<unsigned>(values[2]);
    registers.edx = static_cast<unsigned>(values[3]);
#else
    __cpuid_count(leaf, subleaf, registers.eax, registers.ebx, registers.ecx, registers.edx);
#endif
    return registers;
}

// The extended control register 0: which register states the operating system saves.
unsigned long long ReadXcr0() {
#if defined(QUENMAR_CPUID_MSVC)
    return _xgetbv(0);
#else
    // The instruction itself, so that this unit needs no -mxsave.
    unsigned low = 0;
    unsigned high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (static_cast<unsigned long long>(high) << 32) | low;
#endif
}

bool DetectAvx2() {
    constexpr unsigned kOsxsave = 1u << 27; // leaf 1, ecx
    constexpr unsigned kAvx = 1u << 28;     // leaf 1, ecx
    constexpr unsigned kAvx2 = 1u << 5;     // leaf 7 subleaf 0, ebx
    constexpr unsigned long long kXmmYmmState = 0x6;

    if (Cpuid(0, 0).eax < 7) {
        return false;
    }
    const unsigned features = Cpuid(1, 0).ecx;
    if ((features & kOsxsave) == 0 || (features & kAvx) == 0) {
        return false;
    }
    // xgetbv exists once OSXSAVE is set.
    if ((ReadXcr0() & kXmmYmmState) != kXmmYmmState) {
        return false;
    }
    return (Cpuid(7, 0).ebx & kAvx2) != 0;
}

bool DetectAvx512() {
    constexpr unsigned kAvx512f = 1u << 16; // leaf 7 subleaf 0, ebx
    // The xmm and ymm halves, the mask registers, the upper halves of zmm0-15 and zmm16-31.
    constexpr unsigned long long kZmmState = 0xE6;
    return DetectAvx2() && (ReadXcr0() & kZmmState) == kZmmState &&
           (Cpuid(7, 0).ebx & kAvx512f) != 0;
}

#else

bool DetectAvx2() {
    return false;
}

bool DetectAvx512() {
    return false;
}

#endif

} // namespace

bool CpuSupportsAvx2() {
    static const bool supported = DetectAvx2();
    return supported;
}

bool CpuSupportsAvx512() {
    static const bool supported = DetectAvx512();
    return supported;
}

} // namespace quenmar::platform
