// Switches the SSE unit to treat subnormal inputs as zero (DAZ) and, optionally, to flush
// subnormal results to zero (FTZ), as some host processes do, for the lifetime of the object.
#pragma once

#if defined(__SSE2__) || defined(_M_X64)
#include <xmmintrin.h>
#define QUENMAR_TEST_HAS_SUBNORMAL_MODES 1

class SubnormalMode {
public:
    static constexpr unsigned int kDenormalsAreZero = 0x0040;
    static constexpr unsigned int kFlushToZero = 0x8000;

    explicit SubnormalMode(unsigned int bits) : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | bits); }
    ~SubnormalMode() { _mm_setcsr(saved_); }
    SubnormalMode(const SubnormalMode&) = delete;
    SubnormalMode& operator=(const SubnormalMode&) = delete;

private:
    unsigned int saved_;
};

// Every combination that a host process may have switched on.
struct SubnormalModeCase {
    const char* name;
    unsigned int bits;
};
inline constexpr SubnormalModeCase kSubnormalModeCases[] = {
    {"denormals are zero", SubnormalMode::kDenormalsAreZero},
    {"flush to zero", SubnormalMode::kFlushToZero},
    {"denormals are zero, flush to zero",
     SubnormalMode::kDenormalsAreZero | SubnormalMode::kFlushToZero},
};
#endif
