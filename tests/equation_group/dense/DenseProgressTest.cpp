// What a progress callback sees of a dense solve, through the solver class, on every kernel
// path: at each report the matrix as it stands at the end of the block of steps that holds the
// reported step, and a callback set or cleared during the solve takes effect at the next report.
#include "BlockedTestMatrix.h"
#include "DenseReference.h"
#include "helpers/Bits.h"

#include "equation_group/dense/DenseDispatch.h"

#include <QuenmarEquations.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using quenmar::equation_group::ChooseDenseKernel;
using quenmar::equation_group::DenseAvx2Available;
using quenmar::equation_group::DenseAvx512Available;
using quenmar::equation_group::DenseInstructionSet;
using quenmar::equation_group::DenseKernelChoice;
using quenmar::equation_group::DenseKernelFamily;
using quenmar::equation_group::ScopedDenseKernelChoice;
using Profile = BlockedTestMatrix::Profile;

enum class Needs { kNothing, kAvx2, kAvx512 };

struct PathCase {
    const char* name;
    std::optional<DenseKernelChoice> forced; // none: the solver's own choice
    Needs needs;
    std::vector<unsigned> sizes;
};

void PrintTo(const PathCase& path, std::ostream* out) {
    *out << path.name;
}

// The steps a path takes as one block: the plain loop one at a time, the lanes kernel all of them
// up to 8 unknowns and four at a time above, the blocked kernels their block size.
std::size_t StepsPerBlock(const DenseKernelChoice& choice, unsigned n) {
    switch (choice.family) {
    case DenseKernelFamily::kLanes:
        return n <= 8 ? n : 4;
    case DenseKernelFamily::kBlocked:
        return choice.block;
    case DenseKernelFamily::kPlain:
        break;
    }
    return 1;
}

DenseKernelChoice Unblocked(DenseKernelFamily family) {
    return {family, DenseInstructionSet::kAvx2, 0};
}

DenseKernelChoice Blocked(DenseInstructionSet set, std::size_t block) {
    return {DenseKernelFamily::kBlocked, set, block};
}

constexpr auto kPortable = DenseInstructionSet::kPortable;
constexpr auto kAvx2 = DenseInstructionSet::kAvx2;
constexpr auto kAvx512 = DenseInstructionSet::kAvx512;

// Sizes on each kernel's edges: the lanes kernel's single block (up to 8) and its blocks of four
// (1, 2, 3 or 4 steps in the last), blocks of pivots with columns to their right and a shorter
// last block; the solver's own choice on both sides of its thresholds.
const std::vector<unsigned> kLanesSizes = {1, 2, 5, 8, 9, 30, 31, 100, 128};
const std::vector<unsigned> kBlockedSizes = {5, 9, 40, 150};

const PathCase kPaths[] = {
    {"Dispatched", std::nullopt, Needs::kNothing, {1, 5, 8, 9, 30, 100, 127, 128, 129, 150, 200}},
    {"Plain", Unblocked(DenseKernelFamily::kPlain), Needs::kNothing, {1, 2, 9, 30}},
    {"Lanes", Unblocked(DenseKernelFamily::kLanes), Needs::kAvx2, kLanesSizes},
    {"Portable8", Blocked(kPortable, 8), Needs::kNothing, kBlockedSizes},
    {"Portable16", Blocked(kPortable, 16), Needs::kNothing, kBlockedSizes},
    {"Portable64", Blocked(kPortable, 64), Needs::kNothing, kBlockedSizes},
    {"Avx2Blocks8", Blocked(kAvx2, 8), Needs::kAvx2, kBlockedSizes},
    {"Avx2Blocks32", Blocked(kAvx2, 32), Needs::kAvx2, kBlockedSizes},
    {"Avx512Blocks8", Blocked(kAvx512, 8), Needs::kAvx512, kBlockedSizes},
    {"Avx512Blocks128", Blocked(kAvx512, 128), Needs::kAvx512, kBlockedSizes},
};

class DenseProgress : public ::testing::TestWithParam<PathCase> {
protected:
    void SetUp() override {
        if (GetParam().needs == Needs::kAvx2 && !DenseAvx2Available()) {
            GTEST_SKIP() << "this processor, or QUENMAR_ISA, does not allow AVX2";
        }
        if (GetParam().needs == Needs::kAvx512 && !DenseAvx512Available()) {
            GTEST_SKIP() << "this processor, or QUENMAR_ISA, does not allow AVX-512";
        }
        if (GetParam().forced) {
            forcing_.emplace(*GetParam().forced);
        }
    }

    // The steps of one block of the path the solver runs for n unknowns.
    std::size_t Block(unsigned n) const {
        return StepsPerBlock(GetParam().forced ? *GetParam().forced : ChooseDenseKernel(n), n);
    }

private:
    std::optional<ScopedDenseKernelChoice> forcing_;
};

void Fill(CCalcEquGroupYueDangXiaoQuFa2& solver, DenseReference& system) {
    for (unsigned i = 1; i <= system.n; ++i) {
        if (DenseReference::IsZero(system.A(i, i))) {
            system.A(i, i) = 1.0;
        }
        for (unsigned j = 0; j <= system.n; ++j) {
            solver.SetParam(i, j, system.A(i, j));
        }
    }
}

// Compares the solver's matrix, read with GetParam at every report, with the reference taken to
// the end of the reported step's block.
class MatrixWatch {
public:
    MatrixWatch(CCalcEquGroupYueDangXiaoQuFa2& solver, DenseReference reference, std::size_t block)
        : solver_(solver), reference_(std::move(reference)), block_(block) {
        current_ = this;
    }
    ~MatrixWatch() { current_ = nullptr; }
    MatrixWatch(const MatrixWatch&) = delete;
    MatrixWatch& operator=(const MatrixWatch&) = delete;

    static void OnProgress(int step, int count) { current_->Check(step, count); }

    int reports() const { return reports_; }
    const std::string& first_difference() const { return first_difference_; }

private:
    void Check(int step, int count) {
        ++reports_;
        const std::size_t n = reference_.n;
        if (count != static_cast<int>(n) || step != reports_) {
            Note("report " + std::to_string(reports_) + " was (" + std::to_string(step) + ", " +
                 std::to_string(count) + ")");
            return;
        }
        const std::size_t end = (std::size_t(step) + block_ - 1) / block_ * block_;
        while (done_ < (end < n ? end : n)) {
            reference_.EliminateStep(++done_);
        }
        for (unsigned i = 1; i <= n; ++i) {
            for (unsigned j = 0; j <= n; ++j) {
                double value = 0.0;
                solver_.GetParam(i, j, value);
                if (!SameBits(value, reference_.A(i, j))) {
                    std::ostringstream out;
                    out.precision(17);
                    out << "at the report of step " << step << ", A[" << i << "][" << j
                        << "] = " << value << ", expected " << reference_.A(i, j)
                        << " (the state after step " << done_ << ")";
                    Note(out.str());
                    return;
                }
            }
        }
    }

    void Note(const std::string& text) {
        if (first_difference_.empty()) {
            first_difference_ = text;
        }
    }

    static MatrixWatch* current_;
    CCalcEquGroupYueDangXiaoQuFa2& solver_;
    DenseReference reference_;
    const std::size_t block_;
    std::size_t done_ = 0;
    int reports_ = 0;
    std::string first_difference_;
};

MatrixWatch* MatrixWatch::current_ = nullptr;

// Systems without NaN: their bits, even a NaN's sign, are the reference's.
const Profile kProfiles[] = {Profile::kDense, Profile::kSparse, Profile::kDependent};

TEST_P(DenseProgress, ACallbackReadsTheMatrixAsItStandsAtTheEndOfTheStepsBlock) {
    std::uint64_t seed = 0x9A0C0000u;
    for (const unsigned n : GetParam().sizes) {
        for (const Profile profile : kProfiles) {
            SCOPED_TRACE(::testing::Message() << "n = " << n << ", seed = " << seed);
            DenseReference system = BlockedTestMatrix::Make(n, profile, seed++);
            CCalcEquGroupYueDangXiaoQuFa2 solver(n);
            Fill(solver, system);
            MatrixWatch watch(solver, system, Block(n));
            solver.SetEquGroupCallFun(&MatrixWatch::OnProgress);
            ASSERT_EQ(solver.CalcValue(), 1);
            EXPECT_EQ(watch.reports(), static_cast<int>(n));
            EXPECT_EQ(watch.first_difference(), "");
        }
    }
}

// A callback that, at one step, sets the callback to another or clears it.
struct Handover {
    static void First(int step, int count) {
        firsts.emplace_back(step, count);
        if (step == at) {
            solver->SetEquGroupCallFun(next);
        }
    }
    static void Second(int step, int count) { seconds.emplace_back(step, count); }

    static CCalcEquGroupYueDangXiaoQuFa2* solver;
    static int at;
    static void (*next)(int, int);
    static std::vector<std::pair<int, int>> firsts;
    static std::vector<std::pair<int, int>> seconds;
};

CCalcEquGroupYueDangXiaoQuFa2* Handover::solver = nullptr;
int Handover::at = 0;
void (*Handover::next)(int, int) = nullptr;
std::vector<std::pair<int, int>> Handover::firsts;
std::vector<std::pair<int, int>> Handover::seconds;

std::vector<std::pair<int, int>> Reports(int from, int to, int count) {
    std::vector<std::pair<int, int>> reports;
    for (int step = from; step <= to; ++step) {
        reports.emplace_back(step, count);
    }
    return reports;
}

TEST_P(DenseProgress, ACallbackChangedDuringTheSolveTakesEffectAtTheNextReport) {
    for (const unsigned n : GetParam().sizes) {
        if (n < 2) {
            continue;
        }
        // Inside the second block where there is one, else inside the first.
        const std::size_t block = Block(n);
        const int at = static_cast<int>(block + 1 < n ? block + 1 : n / 2);
        for (void (*next)(int, int) :
             {&Handover::Second, static_cast<void (*)(int, int)>(nullptr)}) {
            SCOPED_TRACE(::testing::Message() << "n = " << n << ", at step " << at
                                              << (next == nullptr ? ", cleared" : ", replaced"));
            DenseReference system = BlockedTestMatrix::Make(n, Profile::kDependent, 0x5E7u + n);
            CCalcEquGroupYueDangXiaoQuFa2 solver(n);
            Fill(solver, system);
            Handover::solver = &solver;
            Handover::at = at;
            Handover::next = next;
            Handover::firsts.clear();
            Handover::seconds.clear();
            solver.SetEquGroupCallFun(&Handover::First);
            ASSERT_EQ(solver.CalcValue(), 1);
            const int count = static_cast<int>(n);
            EXPECT_EQ(Handover::firsts, Reports(1, at, count));
            EXPECT_EQ(Handover::seconds,
                      next == nullptr ? Reports(1, 0, count) : Reports(at + 1, count, count));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, DenseProgress, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<PathCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
