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
    bool found = false;
    bool avx2 = false;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("flags", 0) != 0) {
            continue;
        }
        found = true;
        std::istringstream flags(line.substr(line.find(':') + 1));
        std::string flag;
        while (flags >> flag) {
            avx2 = avx2 || flag == "avx2";
        }
        break;
    }
    if (!found) {
        GTEST_SKIP() << "no /proc/cpuinfo flags on this system";
    }
    // Linux lists avx2 only where the processor has it and the kernel saves the YMM state.
    EXPECT_EQ(quenmar::platform::CpuSupportsAvx2(), avx2);
}

} // namespace
