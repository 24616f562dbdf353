// The AVX2 and AVX-512 units multiply and subtract with a rounding each: were they built with
// floating-point contraction (GCC fuses a * b - c into one FMA under -march=native or -mfma),
// this fails.
#include "helpers/Bits.h"

#include "equation_group/dense/DenseEliminationBlocked.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ContractionCase {
    const char* name;
    double a;
    double b;
    double c;
};

// Values whose product rounds: c - a * b then differs from the fused result.
const ContractionCase kCases[] = {
    {"(1 + 2^-30)^2 against 1 + 2^-29", 1.0 + 0x1p-30, 1.0 + 0x1p-30, 1.0 + 0x1p-29},
    {"0.1 * 10 against 1", 0.1, 10.0, 1.0},
    {"(1/3) * 3 against 1", 1.0 / 3.0, 3.0, 1.0},
    {"negative factor", -(1.0 + 0x1p-27), 1.0 - 0x1p-27, -1.0},
};

TEST(DenseAvx2Arithmetic, MultipliesThenSubtractsWithTwoRoundings) {
    if (!quenmar::equation_group::DenseAvx2Available()) {
        GTEST_SKIP() << "this processor, or QUENMAR_ISA, does not allow AVX2";
    }
    for (const ContractionCase& row : kCases) {
        SCOPED_TRACE(row.name);
        // The product is stored as a double before the subtraction, whatever the flags.
        volatile double product = row.a * row.b;
        const double separate = row.c - product;
        const double fused = -std::fma(row.a, row.b, -row.c);
        ASSERT_FALSE(SameBits(separate, fused)) << "this row cannot tell the two apart";

        EXPECT_TRUE(SameBits(
            quenmar::equation_group::DenseAvx2MultiplySubtract(row.a, row.b, row.c), separate));
        EXPECT_TRUE(SameBits(
            quenmar::equation_group::DenseLanesMultiplySubtract(row.a, row.b, row.c), separate));
    }
}

// The AVX-512 unit is built with -mavx512f, which brings FMA instructions with it.
TEST(DenseAvx512Arithmetic, MultipliesThenSubtractsWithTwoRoundings) {
    if (!quenmar::equation_group::DenseAvx512Available()) {
        GTEST_SKIP() << "this processor, or QUENMAR_ISA, does not allow AVX-512";
    }
    for (const ContractionCase& row : kCases) {
        SCOPED_TRACE(row.name);
        volatile double product = row.a * row.b;
        const double separate = row.c - product;
        EXPECT_TRUE(SameBits(
            quenmar::equation_group::DenseAvx512MultiplySubtract(row.a, row.b, row.c), separate));
    }
}

} // namespace
