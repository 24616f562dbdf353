// The AVX2 detection against what the operating system reports, where it reports it (Linux).
#include "support/CpuFeatures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(CpuFeatures, Avx2AgreesWithTheOperatingSystem) {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    // Every processor's line counts: under Wine a busy machine has been seen to give this test a
    // different answer once, and a line cut short must not decide alone.
    int lines = 0;
    int with_avx2 = 0;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("flags", 0) != 0) {
            continue;
        }
        ++lines;
        std::istringstream flags(line.substr(line.find(':') + 1));
        std::string flag;
        bool avx2 = false;
        while (flags >> flag) {
            avx2 = avx2 || flag == "avx2";
        }
        with_avx2 += avx2 ? 1 : 0;
    }
    if (lines == 0) {
        GTEST_SKIP() << "no /proc/cpuinfo flags on this system";
    }
    // Linux lists avx2 only where the processor has it and the kernel saves the YMM state.
    EXPECT_EQ(quenmar::platform::CpuSupportsAvx2(), with_avx2 > 0)
        << with_avx2 << " of " << lines << " processors' flags list avx2";
}

} // namespace
