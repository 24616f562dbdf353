// The residual check: norms in the infinity norm, and sums that keep what plain rounding loses.
#include "Residual.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Row {
    std::vector<double> coefficients;
    double constant;
};

// The copy kept as a list, or as a dense block (the parameter of each test).
class ResidualCheck : public testing::TestWithParam<bool> {
protected:
    SystemCopy System(const std::vector<Row>& rows) const { return Fill(rows, GetParam()); }

private:
    static SystemCopy Fill(const std::vector<Row>& rows, bool dense);
};

SystemCopy ResidualCheck::Fill(const std::vector<Row>& rows, bool dense) {
    SystemCopy system(static_cast<std::uint32_t>(rows.size()), dense);
    for (std::uint32_t i = 0; i < rows.size(); ++i) {
        system.Set(i + 1, 0, rows[i].constant);
        for (std::uint32_t j = 0; j < rows[i].coefficients.size(); ++j) {
            system.Set(i + 1, j + 1, rows[i].coefficients[j]);
        }
    }
    return system;
}

TEST_P(ResidualCheck, OfAnExactSolutionIsZero) {
    const Residual r = ComputeResidual(System({{{2, 1}, 5}, {{1, 3}, 10}}), {1, 3});
    EXPECT_EQ(r.norm_r, 0.0);
    EXPECT_EQ(r.norm_a, 4.0);
    EXPECT_EQ(r.norm_x, 3.0);
    EXPECT_EQ(r.norm_b, 10.0);
    EXPECT_EQ(r.relative, 0.0);
}

// x1 + x2 = 2 and x1 + x2 = 3 with the dense solver's answer: the second equation is off by 1.
TEST_P(ResidualCheck, IsRelativeToTheDataAndTheSolution) {
    const Residual r =
        ComputeResidual(System({{{1, 1}, 2}, {{1, 1}, 3}}), {-9999999999998.0, 1e13});
    EXPECT_EQ(r.norm_r, 1.0);
    EXPECT_EQ(r.relative, 1.0 / (2e13 + 3.0));
}

// 1e20 + 1 - 1e20: a plain sum in double, and even in an 80-bit long double, gives 0.
TEST_P(ResidualCheck, KeepsWhatCancellationWouldLose) {
    const Residual r =
        ComputeResidual(System({{{1e20, 1, -1e20}, 0}, {{0, 1, 0}, 1}, {{0, 0, 1}, 1}}), {1, 1, 1});
    EXPECT_EQ(r.norm_r, 1.0);
    const Residual shifted =
        ComputeResidual(System({{{1e20, 1, -1e20}, 1}, {{0, 1, 0}, 1}, {{0, 0, 1}, 1}}), {1, 1, 1});
    EXPECT_EQ(shifted.norm_r, 0.0);
}

TEST_P(ResidualCheck, OfTheZeroSystemIsZero) {
    const Residual r = ComputeResidual(System({{{1, 0}, 0}, {{0, 1}, 0}}), {0, 0});
    EXPECT_EQ(r.relative, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Copies, ResidualCheck, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Dense" : "List";
                         });

} // namespace
