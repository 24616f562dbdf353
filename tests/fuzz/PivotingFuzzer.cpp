// The pivoting factorisation on a path the input picks (instruction set, block size, threads)
// against the literal LU of the solver's tests, bit for bit by the NaN rule: where a zero pivot
// stops it, the row exchanges, the whole matrix; then the solver class's solution against the
// literal substitution.
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include "helpers/MessageCapture.h"

#include "equation_group/pivoting/PivotingLu.h"
#include "equation_group/pivoting/PivotingLuReference.h"

#include <QuenmarEquations.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

namespace {

namespace eg = quenmar::equation_group;

#define CHECK_VALUE(library, reference, what)                                                      \
    fuzzcheck::CheckValue(library, reference, what, __FILE__, __LINE__)
#define CHECK_INT(library, reference, what)                                                        \
    fuzzcheck::CheckInt(static_cast<long long>(library), static_cast<long long>(reference), what,  \
                        __FILE__, __LINE__)

constexpr eg::DenseInstructionSet kSets[] = {eg::DenseInstructionSet::kPortable,
                                             eg::DenseInstructionSet::kAvx2,
                                             eg::DenseInstructionSet::kAvx512};
constexpr std::size_t kBlocks[] = {0, 16, 32, 64, 128};
constexpr unsigned kThreads[] = {1, 2, 3, 8};

// The matrix: values from the input while it lasts, the rest random from a seed it gives, with
// the input's values sprinkled in, so that short inputs still reach every block edge.
std::vector<double> MakeMatrix(FuzzInput& in, std::size_t n) {
    std::mt19937_64 random(in.U32());
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    const int sprinkle = in.Int(0, 8);
    std::vector<double> a(n * n);
    for (double& x : a) {
        if (!in.Empty()) {
            x = in.Value();
        } else {
            x = uniform(random);
            if (sprinkle != 0 && random() % 64 < static_cast<unsigned>(sprinkle)) {
                const double palette[] = {0.0, -0.0, 1.0, -1.0, 5e-324, 1e308, 2.0};
                x = palette[random() % 7];
            }
        }
    }
    return a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const std::size_t n = static_cast<std::size_t>(in.Int(1, 200));
    eg::PivotingLuChoice choice = {kSets[in.Int(0, 2)], kBlocks[in.Int(0, 4)],
                                   kThreads[in.Int(0, 3)], in.Int(0, 1) == 1};
    // The small-system path, where it takes n; the path above where it does not.
    choice.small = in.Int(0, 1) == 1;
    const std::vector<double> a = MakeMatrix(in, n);
    if (fuzzcheck::Tracing()) {
        std::fprintf(stderr, "n %zu, set %d, block %zu, threads %u, lookahead %d, small %d\n", n,
                     static_cast<int>(choice.set), choice.block, choice.threads,
                     static_cast<int>(choice.lookahead), choice.small ? 1 : 0);
    }

    // The kernel on its padded storage.
    const std::size_t stride = eg::PivotingLuPaddedStride(n);
    std::vector<double> storage(eg::PivotingLuPaddedRows(n) * stride, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            storage[i * stride + j] = a[i * n + j];
        }
    }
    std::vector<std::size_t> pivots(n, 0);
    const std::size_t end =
        eg::FactorPivotingLuWith(choice, {storage.data(), n, stride, pivots.data()}, nullptr);
    const LiteralLu expected = FactorLiterally(a, n);
    CHECK_INT(end, expected.end, "where the factorisation stops");
    for (std::size_t k = 0; k < n && k <= end; ++k) {
        CHECK_INT(pivots[k], expected.pivots[k], "a row exchange");
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            CHECK_VALUE(storage[i * stride + j], expected.a[i * n + j], "an element of L U");
        }
    }

    // The class, on the path the dispatch takes, with a right-hand side of ones.
    CCalcEquGroupLieZhuYuanFa solver(static_cast<unsigned>(n));
    for (std::size_t i = 0; i < n; ++i) {
        solver.SetParam(static_cast<unsigned>(i + 1), 0, 1.0);
        for (std::size_t j = 0; j < n; ++j) {
            solver.SetParam(static_cast<unsigned>(i + 1), static_cast<unsigned>(j + 1),
                            a[i * n + j]);
        }
    }
    const MessageCapture quiet; // the zero-pivot message stays out of the log
    CHECK_INT(solver.CalcValue(), expected.end == n ? 1 : 0, "CalcValue's result");
    const std::vector<double> x = expected.end == n
                                      ? SolveLiterally(expected, n, std::vector<double>(n, 1.0))
                                      : std::vector<double>(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        double value = -1.0;
        solver.GetX(static_cast<unsigned>(i + 1), value);
        CHECK_VALUE(value, x[i], "an unknown");
    }
    return 0;
}
