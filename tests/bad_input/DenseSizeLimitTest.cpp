// The dense solver at its size limit: 46339 unknowns are accepted and ask for the whole matrix
// (about 17 GB), so where that much memory is not to be had the constructor throws
// std::bad_alloc; 46340 and more are refused with std::length_error before any request. This
// program replaces the global array allocation to refuse large requests, so it holds nothing
// else.
#include "helpers/SolverClasses.h"
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace {

// Requests above this are refused as an exhausted allocation would be.
constexpr std::size_t kRefuseAbove = std::size_t(1) << 30;
std::size_t g_refused_request = 0;

enum class Outcome { Constructed, LengthError, BadAlloc };

Outcome Construct(unsigned n) {
    try {
        CCalcEquGroupYueDangXiaoQuFa2 solver(n);
        return Outcome::Constructed;
    } catch (const std::length_error&) {
        return Outcome::LengthError;
    } catch (const std::bad_alloc&) {
        return Outcome::BadAlloc;
    }
}

struct LimitCase {
    unsigned n;
    Outcome outcome;
    std::size_t refused_request;
};

TEST(BadInput, DenseSizesAtTheLimit) {
#if defined(_WIN32)
    GTEST_SKIP() << "the library's allocations do not pass through this program's operator new";
#endif
    const LimitCase cases[] = {
        {46339, Outcome::BadAlloc, std::size_t(46340) * 46341 * sizeof(double)},
        {46340, Outcome::LengthError, 0},
        {4294967295u, Outcome::LengthError, 0},
        {1000, Outcome::Constructed, 0},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "n = " << c.n);
        g_refused_request = 0;
        EXPECT_EQ(Construct(c.n), c.outcome);
        EXPECT_EQ(g_refused_request, c.refused_request);
    }
}

} // namespace

void* operator new[](std::size_t size) {
    if (size > kRefuseAbove) {
        g_refused_request = size;
        throw std::bad_alloc();
    }
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return p;
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
