// The size limit of the dense solver: more than 46339 unknowns fail as an exhausted allocation
// does, before any memory for the matrix is requested. This program replaces the global
// allocation functions to see the sizes requested, so it holds nothing else.
#include "equation_group/ReplacedAllocation.h"

#include "helpers/SolverClasses.h"
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace {

bool g_watching = false;
std::size_t g_largest_request = 0;

// The largest single request made while constructing a solver for n unknowns; `threw` tells
// whether the constructor left by std::length_error or std::bad_alloc.
std::size_t LargestRequestConstructing(unsigned n, bool& threw) {
    g_largest_request = 0;
    threw = false;
    g_watching = true;
    try {
        CCalcEquGroupYueDangXiaoQuFa2 solver(n);
    } catch (const std::length_error&) {
        threw = true;
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    g_watching = false;
    return g_largest_request;
}

TEST(DenseLimit, AllocatesTheWholeMatrix) {
#if defined(_WIN32)
    GTEST_SKIP() << "the library's allocations do not pass through this program's operator new";
#endif
    for (const unsigned n : {1u, 2u, 100u, 1000u}) {
        SCOPED_TRACE(::testing::Message() << "n = " << n);
        bool threw = true;
        EXPECT_EQ(LargestRequestConstructing(n, threw),
                  (std::size_t(n) + 1) * (std::size_t(n) + 2) * sizeof(double));
        EXPECT_FALSE(threw);
    }
}

TEST(DenseLimit, RefusesMoreThan46339UnknownsBeforeAllocating) {
    // 46340 is the first size whose element count exceeds 2^31 - 1; the others wrap around in
    // 32-bit arithmetic to small counts ((2^32 - 1 + 1) * (2^32 - 1 + 2) is 0 modulo 2^32).
    for (const unsigned n :
         {46340u, 46341u, 65535u, 65536u, 2147483647u, 2147483648u, 4294967294u, 4294967295u}) {
        SCOPED_TRACE(::testing::Message() << "n = " << n);
        bool threw = false;
        const std::size_t largest = LargestRequestConstructing(n, threw);
        EXPECT_TRUE(threw);
        // An exception's own text may be allocated; a matrix of even 46339 unknowns is 17 GB.
        EXPECT_LT(largest, std::size_t(4096));
    }
}

} // namespace

bool RefuseAllocation(std::size_t size) {
    if (g_watching && size > g_largest_request) {
        g_largest_request = size;
    }
    return false;
}
