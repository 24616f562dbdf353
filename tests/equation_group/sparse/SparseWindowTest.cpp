// The sparse solver on systems large enough that rows fill in and are kept as windows, against the
// plain column loop, with each instruction set the processor runs; and the window kernels against
// a plain loop.
#include "equation_group/sparse/SparseWindow.h"
#include "SparseDifferential.h"
#include "SubnormalMode.h"
#include "equation_group/sparse/PackedEntries.h"
#include "equation_group/sparse/SparseDispatch.h"
#include "equation_group/sparse/SparseKernels.h"
#include "equation_group/sparse/SparseRow.h"
#include "helpers/NaNRule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using quenmar::equation_group::ActiveSparseKernelChoice;
using quenmar::equation_group::kSparseBlockRows;
using quenmar::equation_group::kSparseColumnReach;
using quenmar::equation_group::kSparseKernelPivots;
using quenmar::equation_group::kSparseTileRows;
using quenmar::equation_group::kSparseWideRows;
using quenmar::equation_group::kSparseWindowPivots;
using quenmar::equation_group::ScopedSparseKernelChoice;
using quenmar::equation_group::SparseAvx2Available;
using quenmar::equation_group::SparseAvx512Available;
using quenmar::equation_group::SparseBlockTask;
using quenmar::equation_group::SparseInstructionSet;
using quenmar::equation_group::SparseKernelChoice;
using quenmar::equation_group::SparseKernels;
using quenmar::equation_group::SparseKernelsOf;
using namespace sparse_differential;

struct InstructionSet {
    const char* name;
    SparseInstructionSet set;
    bool (*available)();
};

void PrintTo(const InstructionSet& set, std::ostream* out) {
    *out << set.name;
}

bool Always() {
    return true;
}

const InstructionSet kInstructionSets[] = {
    {"Portable", SparseInstructionSet::kPortable, &Always},
    {"Avx2", SparseInstructionSet::kAvx2, &SparseAvx2Available},
    {"Avx512", SparseInstructionSet::kAvx512, &SparseAvx512Available},
};

class SparseWindows : public ::testing::TestWithParam<InstructionSet> {
protected:
    void SetUp() override {
        if (!GetParam().available()) {
            GTEST_SKIP() << GetParam().name
                         << " does not run on this processor, or QUENMAR_ISA does not allow it";
        }
        forcing_.emplace(SparseKernelChoice{GetParam().set});
        ASSERT_EQ(ActiveSparseKernelChoice().set, GetParam().set);
    }

    // The set's own kernels, for the tests that call them directly.
    static const SparseKernels& Kernels() { return SparseKernelsOf(GetParam().set); }

private:
    std::optional<ScopedSparseKernelChoice> forcing_;
};

INSTANTIATE_TEST_SUITE_P(InstructionSets, SparseWindows, ::testing::ValuesIn(kInstructionSets),
                         [](const ::testing::TestParamInfo<InstructionSet>& info) {
                             return std::string(info.param.name);
                         });

// Every short length, then lengths that reach the wide kernels' stretches of 32 and 64 columns
// and every remainder after them.
std::vector<std::size_t> KernelLengths() {
    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length <= 41; ++length) {
        lengths.push_back(length);
    }
    for (std::size_t length = 56; length <= 200; length += 7) {
        lengths.push_back(length);
    }
    return lengths;
}

// Every element gets its products and differences one after the other, each rounded: the same
// bits as this loop whatever the count, the length and the alignment. The lengths past the short
// ones reach the wide kernels' stretches of 32 and 64 columns and every remainder after them.
TEST_P(SparseWindows, KernelGivesThePlainLoopsBits) {
    std::mt19937_64 rng(7);
    Values values(rng, 0.2, false);
    const std::vector<std::size_t> lengths = KernelLengths();
    for (unsigned int count = 1; count <= quenmar::equation_group::kSparseWindowPivots; ++count) {
        for (const std::size_t length : lengths) {
            for (std::size_t offset = 0; offset < 3; ++offset) {
                SCOPED_TRACE("count " + std::to_string(count) + ", length " +
                             std::to_string(length) + ", offset " + std::to_string(offset));
                std::vector<double> window(length + offset);
                std::vector<std::vector<double>> rows(count, std::vector<double>(length + offset));
                double factors[quenmar::equation_group::kSparseWindowPivots];
                for (double& w : window) {
                    w = values.Next();
                }
                for (unsigned int q = 0; q < count; ++q) {
                    for (double& p : rows[q]) {
                        p = values.Next();
                    }
                    factors[q] = values.Next();
                }
                std::vector<double> want(window);
                for (std::size_t k = offset; k < length + offset; ++k) {
                    for (unsigned int q = 0; q < count; ++q) {
                        want[k] = want[k] - rows[q][k] * factors[q];
                    }
                }
                const double* pointers[quenmar::equation_group::kSparseWindowPivots];
                for (unsigned int q = 0; q < count; ++q) {
                    pointers[q] = rows[q].data() + offset;
                }
                Kernels().window(window.data() + offset, pointers, factors, count, length);
                for (std::size_t k = 0; k < window.size(); ++k) {
                    ASSERT_TRUE(nanrule::SameResult(window[k], want[k]))
                        << "element " << k << ": " << window[k] << ", expected " << want[k];
                }
            }
        }
    }
}

// Rows and pivot rows of random values with `offset` columns before the run and `guard` after
// it, each row's factors `stride` apart, and what the plain loop makes of the rows: the run's
// columns under the pivots one after the other, every other column as it was.
struct TileCase {
    TileCase(Values& values, unsigned row_count, unsigned count, unsigned stride,
             std::size_t offset, std::size_t length, std::size_t guard)
        : rows(row_count, std::vector<double>(offset + length + guard)),
          pivots(count, std::vector<double>(offset + length + guard)),
          factors(std::size_t(row_count) * stride) {
        for (auto* values_of : {&rows, &pivots}) {
            for (auto& row : *values_of) {
                for (double& v : row) {
                    v = values.Next();
                }
            }
        }
        for (double& f : factors) {
            f = values.Next();
        }
        want = rows;
        for (unsigned r = 0; r < row_count; ++r) {
            for (std::size_t k = offset; k < offset + length; ++k) {
                for (unsigned q = 0; q < count; ++q) {
                    want[r][k] = want[r][k] - pivots[q][k] * factors[r * stride + q];
                }
            }
            w[r] = rows[r].data() + offset;
        }
        for (unsigned q = 0; q < count; ++q) {
            p[q] = pivots[q].data() + offset;
        }
    }

    void ExpectThePlainLoopsBits() const {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::size_t k = 0; k < rows[r].size(); ++k) {
                ASSERT_TRUE(nanrule::SameResult(rows[r][k], want[r][k]))
                    << "row " << r << ", element " << k << ": " << rows[r][k] << ", expected "
                    << want[r][k];
            }
        }
    }

    std::vector<std::vector<double>> rows;
    std::vector<std::vector<double>> pivots;
    std::vector<double> factors;
    std::vector<std::vector<double>> want;
    double* w[kSparseBlockRows] = {};
    const double* p[kSparseWindowPivots] = {};
};

// Four and eight rows under the same pivots, each with its own factors, against the loop of one
// row at a time: every count, lengths past the wide stretches and their remainders, zeros and NaNs,
// and the columns past the run (guards) left as they were.
TEST_P(SparseWindows, WideTileKernelGivesThePlainLoopsBits) {
    constexpr unsigned kStride = kSparseWindowPivots;
    constexpr std::size_t kGuard = 9;
    std::mt19937_64 rng(29);
    Values values(rng, 0.2, false);
    const std::vector<std::size_t> lengths = KernelLengths();
    for (const unsigned tile_rows : {kSparseTileRows, kSparseBlockRows}) {
        for (unsigned count = 1; count <= kStride; ++count) {
            for (const std::size_t length : lengths) {
                const std::size_t offset = length % 3;
                SCOPED_TRACE(std::to_string(tile_rows) + " rows, count " + std::to_string(count) +
                             ", length " + std::to_string(length) + ", offset " +
                             std::to_string(offset));
                TileCase tile(values, tile_rows, count, kStride, offset, length, kGuard);
                Kernels().wide_tile(tile.w, tile_rows, tile.p, tile.factors.data(), count, length);
                ASSERT_NO_FATAL_FAILURE(tile.ExpectThePlainLoopsBits());
            }
        }
    }
}

// Four rows' first columns under the four pivots of those columns, against the pivot-by-pivot
// loop: zeros pass a row by, NaN counts as an entry, a factor that is not finite leaves the rows
// and their constant terms as they were.
TEST_P(SparseWindows, HeadKernelGivesThePlainLoopsBits) {
    constexpr unsigned kRows = kSparseTileRows;
    constexpr unsigned kPivots = kSparseKernelPivots;
    std::mt19937_64 rng(17);
    for (int round = 0; round < 4000; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Many zeros, so that rows are passed by; now and then a pivot so small that a factor
        // overflows.
        Values values(rng, round % 3 == 0 ? 0.3 : 0.05, round % 5 == 0);
        double heads[kRows][kPivots];
        double pivot_rows[kPivots][kPivots];
        double pivot_values[kPivots];
        double constants[kRows];
        double pivot_constants[kPivots];
        for (double& c : constants) {
            c = values.Next();
        }
        for (double& c : pivot_constants) {
            c = values.Next();
        }
        for (auto& row : heads) {
            for (double& h : row) {
                h = values.Chance(0.2) ? 0.0 : values.Next();
            }
        }
        for (unsigned q = 0; q < kPivots; ++q) {
            for (double& p : pivot_rows[q]) {
                p = values.Next();
            }
            pivot_values[q] = values.Chance(0.02) ? 1e-310 : values.Ordinary();
            if (pivot_values[q] == 0.0) {
                pivot_values[q] = 1.0;
            }
            pivot_rows[q][q] = pivot_values[q];
        }
        double want[kRows][kPivots];
        double want_factors[kRows * kPivots];
        unsigned want_present[kRows] = {};
        double want_constants[kRows];
        bool want_finite = true;
        for (unsigned r = 0; r < kRows; ++r) {
            for (unsigned k = 0; k < kPivots; ++k) {
                want[r][k] = heads[r][k];
            }
            want_constants[r] = constants[r];
            for (unsigned q = 0; q < kPivots; ++q) {
                want_factors[r * kPivots + q] = 0.0;
                if (want[r][q] == 0.0) {
                    continue;
                }
                const double f = want[r][q] / pivot_values[q];
                want_finite = want_finite && std::isfinite(f);
                want_factors[r * kPivots + q] = f;
                want_present[r] |= 1u << q;
                for (unsigned k = q; k < kPivots; ++k) {
                    want[r][k] = want[r][k] - pivot_rows[q][k] * f;
                }
                want_constants[r] = want_constants[r] - pivot_constants[q] * f;
            }
        }
        double got[kRows][kPivots];
        std::copy(&heads[0][0], &heads[0][0] + kRows * kPivots, &got[0][0]);
        double* h[kRows];
        for (unsigned r = 0; r < kRows; ++r) {
            h[r] = got[r];
        }
        const double* p[kPivots];
        for (unsigned q = 0; q < kPivots; ++q) {
            p[q] = pivot_rows[q];
        }
        double factors[kRows * kPivots];
        unsigned present[kRows];
        double got_constants[kRows];
        std::copy(constants, constants + kRows, got_constants);
        ASSERT_EQ(
            Kernels().head(h, p, pivot_values, got_constants, pivot_constants, factors, present),
            want_finite);
        for (unsigned r = 0; r < kRows; ++r) {
            for (unsigned k = 0; k < kPivots; ++k) {
                const double expected = want_finite ? want[r][k] : heads[r][k];
                ASSERT_TRUE(nanrule::SameResult(got[r][k], expected))
                    << "row " << r << ", column " << k << ": " << got[r][k] << ", expected "
                    << expected;
            }
            const double expected_constant = want_finite ? want_constants[r] : constants[r];
            ASSERT_TRUE(nanrule::SameResult(got_constants[r], expected_constant))
                << "row " << r << ": constant " << got_constants[r] << ", expected "
                << expected_constant;
            if (!want_finite) {
                continue;
            }
            ASSERT_EQ(present[r], want_present[r]) << "row " << r;
            for (unsigned q = 0; q < kPivots; ++q) {
                ASSERT_TRUE(
                    nanrule::SameResult(factors[r * kPivots + q], want_factors[r * kPivots + q]))
                    << "row " << r << ", pivot " << q;
            }
        }
    }
}

// Four rows under the same four pivot rows, each with its own factors: the plain loop's bits
// whatever the length.
TEST_P(SparseWindows, TileKernelGivesThePlainLoopsBits) {
    constexpr unsigned kRows = kSparseTileRows;
    constexpr unsigned kPivots = kSparseKernelPivots;
    std::mt19937_64 rng(23);
    Values values(rng, 0.2, false);
    for (std::size_t length = 0; length <= 41; ++length) {
        for (std::size_t offset = 0; offset < 3; ++offset) {
            SCOPED_TRACE("length " + std::to_string(length) + ", offset " + std::to_string(offset));
            TileCase tile(values, kRows, kPivots, kPivots, offset, length, 0);
            Kernels().tile(tile.w, tile.p, tile.factors.data(), length);
            ASSERT_NO_FATAL_FAILURE(tile.ExpectThePlainLoopsBits());
        }
    }
}

// Four to 32 rows under runs of pivot groups, each row's run growing from group to
// group by its own steps, or all rows' runs growing together (as above a band's pivots, where the
// kernel takes the rows in the vector lanes), against the pivot-by-pivot loop: every column the
// rows hold but a group's runs do not reach keeps its bits, and a group in which a row meets a 0.0
// entry or a factor that is not finite is left undone, with everything after it. The last rounds'
// shared runs reach up to kSparseColumnReach columns beyond the pivots, as on a wide band, where
// most columns lie past every group's own, and stop in any group, in four rows, in eight and in
// sixteen.
TEST_P(SparseWindows, BlockKernelGivesThePlainLoopsBits) {
    constexpr unsigned kPivots = kSparseKernelPivots;
    constexpr int kNearRounds = 9000;
    constexpr int kFarRounds = 3000;
    constexpr std::size_t kRowCounts[] = {kSparseTileRows, kSparseBlockRows, 2 * kSparseBlockRows,
                                          kSparseWideRows};
    std::mt19937_64 rng(29);
    for (int round = 0; round < kNearRounds + kFarRounds + 1200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const bool far = round >= kNearRounds && round < kNearRounds + kFarRounds;
        // Rows apart whose runs reach hundreds of columns, as rows that fill out do: the row
        // form's rests over many whole vectors, each row's length apart from its neighbour's.
        const bool long_apart = round >= kNearRounds + kFarRounds;
        const std::size_t rows = kRowCounts[round / 3 % 4];
        const bool shared_runs = far || (!long_apart && round % 3 == 2);
        const std::size_t groups = 1 + rng() % (far ? 32 : long_apart ? 12 : shared_runs ? 20 : 6);
        // Zeros of both signs, NaN and subnormals in the runs and beyond them; in the pivots' own
        // columns only now and then, with now and then a pivot so small that a factor overflows.
        const bool stops = far ? round % 3 == 0 : round % 4 == 0;
        Values values(rng, 0.05, false);
        std::vector<unsigned> ends(groups * rows);
        std::vector<std::size_t> room(rows, 0);
        for (std::size_t r = 0; r < rows; ++r) {
            unsigned end = static_cast<unsigned>(kPivots + rng() % (far          ? 200
                                                                    : long_apart ? 400
                                                                                 : 24));
            for (std::size_t g = 0; g < groups; ++g) {
                end = shared_runs && r > 0
                          ? ends[g * rows]
                          : std::max<unsigned>(end + static_cast<unsigned>(rng() % (far ? 9 : 7)),
                                               static_cast<unsigned>(kPivots * (g + 1)));
                if (far) {
                    end = std::min<unsigned>(
                        end, static_cast<unsigned>(kPivots * groups + kSparseColumnReach));
                }
                ends[g * rows + r] = end;
            }
            room[r] = end + rng() % 3;
        }
        const std::size_t width = *std::max_element(room.begin(), room.end());
        std::vector<std::vector<double>> pivots(groups * kPivots, std::vector<double>(width));
        std::vector<double> pivot_values(groups * kPivots);
        std::vector<double> pivot_constants(groups * kPivots);
        // The far rounds stop at one pivot so small that every row's factor overflows, in any
        // group; their pivots' own columns stay ordinary.
        const bool ordinary_heads = !stops || far;
        const std::size_t tiny = far && stops ? rng() % pivots.size() : pivots.size();
        for (std::size_t q = 0; q < pivots.size(); ++q) {
            for (std::size_t k = 0; k < width; ++k) {
                const bool head = k < groups * kPivots;
                pivots[q][k] = head && ordinary_heads ? values.Ordinary() : values.Next();
            }
            pivot_values[q] = q == tiny                              ? 1e-310
                              : stops && !far && values.Chance(0.05) ? 1e-310
                                                                     : values.Ordinary();
            if (pivot_values[q] == 0.0) {
                pivot_values[q] = 1.0;
            }
            pivot_constants[q] = values.Next();
        }
        std::vector<std::vector<double>> start(rows);
        std::vector<double> start_constants(rows);
        for (std::size_t r = 0; r < rows; ++r) {
            start[r].resize(room[r]);
            for (std::size_t k = 0; k < room[r]; ++k) {
                const bool head = k < groups * kPivots;
                start[r][k] = head && ordinary_heads ? values.Ordinary() : values.Next();
            }
            start_constants[r] = values.Next();
        }

        std::vector<std::vector<double>> want(start);
        std::vector<double> want_constants(start_constants);
        std::size_t want_done = 0;
        for (; want_done < groups; ++want_done) {
            const std::size_t g = want_done;
            std::vector<std::vector<double>> next(want);
            std::vector<double> next_constants(want_constants);
            bool stopped = false;
            for (std::size_t r = 0; r < rows && !stopped; ++r) {
                for (unsigned q = 0; q < kPivots && !stopped; ++q) {
                    const std::size_t column = g * kPivots + q;
                    const double entry = next[r][column];
                    const double f = entry / pivot_values[column];
                    stopped = entry == 0.0 || !std::isfinite(f);
                    for (std::size_t k = column; k < ends[g * rows + r] && !stopped; ++k) {
                        next[r][k] = next[r][k] - pivots[column][k] * f;
                    }
                    next_constants[r] = next_constants[r] - pivot_constants[column] * f;
                }
            }
            if (stopped) {
                break;
            }
            want = next;
            want_constants = next_constants;
        }

        std::vector<std::vector<double>> got(start);
        std::vector<double> got_constants(start_constants);
        std::vector<const double*> p(pivots.size());
        for (std::size_t q = 0; q < pivots.size(); ++q) {
            p[q] = pivots[q].data();
        }
        SparseBlockTask task;
        for (std::size_t r = 0; r < rows; ++r) {
            task.w[r] = got[r].data();
        }
        task.c = got_constants.data();
        task.p = p.data();
        task.d = pivot_values.data();
        task.pc = pivot_constants.data();
        task.end = ends.data();
        task.rows = rows;
        task.groups = groups;
        if (shared_runs) {
            // The rows go through the kernel's column form.
            ASSERT_TRUE(SparseRowsShareRuns(task));
        }
        ASSERT_EQ(Kernels().block(task), want_done);
        for (std::size_t r = 0; r < rows; ++r) {
            for (std::size_t k = 0; k < room[r]; ++k) {
                ASSERT_TRUE(nanrule::SameResult(got[r][k], want[r][k]))
                    << "row " << r << ", column " << k << ": " << got[r][k] << ", expected "
                    << want[r][k];
            }
            ASSERT_TRUE(nanrule::SameResult(got_constants[r], want_constants[r]))
                << "row " << r << ": constant " << got_constants[r] << ", expected "
                << want_constants[r];
        }
    }
}

using Maker = std::function<std::vector<Entry>(std::mt19937_64&)>;

struct WindowCase {
    const char* name;
    unsigned int n;
    Maker make;
};

// Values that do not spread through the system: zeros of both signs, subnormals, values near
// the zero test's threshold and near the smallest normal.
const double kQuietValues[] = {0.0, -0.0, 5e-324, -1e-310, DBL_MIN, 1e-17, -1e-300};

class Coefficients {
public:
    // With `quiet_rate`, a value of kQuietValues; with `loud_rate`, one of kUnusualValues
    // (infinities, NaN and overflowing values among them).
    Coefficients(std::mt19937_64& rng, double quiet_rate, double loud_rate)
        : rng_(rng), values_(rng, loud_rate, false), quiet_rate_(quiet_rate) {}

    double Next() {
        if (values_.Chance(quiet_rate_)) {
            return kQuietValues[rng_() % (sizeof kQuietValues / sizeof kQuietValues[0])];
        }
        return values_.Next();
    }
    double Ordinary() { return values_.Ordinary(); }
    bool Chance(double p) { return values_.Chance(p); }

private:
    std::mt19937_64& rng_;
    Values values_;
    double quiet_rate_;
};

// A band of half-width `width`, most of it set, diagonally dominant.
std::vector<Entry> Band(std::mt19937_64& rng, unsigned int n, unsigned int width, double quiet_rate,
                        double loud_rate) {
    Coefficients values(rng, quiet_rate, loud_rate);
    std::vector<Entry> entries;
    for (unsigned int i = 1; i <= n; ++i) {
        entries.push_back({i, i, 8.0 * width + values.Ordinary()});
        entries.push_back({i, 0, values.Ordinary()});
        for (unsigned int k = i > width ? i - width : 1; k <= n && k <= i + width; ++k) {
            if (k != i && values.Chance(0.7)) {
                entries.push_back({i, k, values.Next()});
            }
        }
    }
    return entries;
}

// The five-point grid, side x side, with quiet values among the couplings.
std::vector<Entry> QuietGrid(std::mt19937_64& rng, unsigned int side, double quiet_rate) {
    Coefficients values(rng, quiet_rate, 0.0);
    std::vector<Entry> entries;
    for (unsigned int r = 0; r < side; ++r) {
        for (unsigned int c = 0; c < side; ++c) {
            const unsigned int i = 1 + r * side + c;
            entries.push_back({i, i, 4.0 + values.Ordinary() / 100});
            entries.push_back({i, 0, values.Ordinary()});
            if (c > 0) {
                entries.push_back({i, i - 1, -1.0});
            }
            if (c + 1 < side) {
                entries.push_back({i, i + 1, values.Chance(0.5) ? values.Next() : -1.0});
            }
            if (r > 0) {
                entries.push_back({i, i - side, values.Chance(0.5) ? values.Next() : -1.0});
            }
            if (r + 1 < side) {
                entries.push_back({i, i + side, -1.0});
            }
        }
    }
    return entries;
}

// One NaN placed at (i, k): from there on it spreads through the rows it reaches.
std::vector<Entry> WithNaN(std::vector<Entry> entries, unsigned int i, unsigned int k) {
    entries.push_back({i, k, ProcessorNaN()});
    return entries;
}

// A few entries a row at random columns: the rows fill in completely as elimination runs.
std::vector<Entry> Scattered(std::mt19937_64& rng, unsigned int n, unsigned int per_row,
                             double quiet_rate) {
    Coefficients values(rng, quiet_rate, 0.0);
    std::vector<Entry> entries;
    for (unsigned int i = 1; i <= n; ++i) {
        entries.push_back({i, i, 4.0 * per_row + values.Ordinary()});
        if (values.Chance(0.9)) {
            entries.push_back({i, 0, values.Ordinary()});
        }
        for (unsigned int e = 0; e < per_row; ++e) {
            const unsigned int k = 1 + static_cast<unsigned int>(rng() % n);
            if (k != i) {
                entries.push_back({i, k, values.Next() / per_row});
            }
        }
    }
    return entries;
}

// A narrow band, and in some rows entries far to the right: windows that would be mostly empty
// if they reached them, so rows go back to their maps and come out again.
std::vector<Entry> BandWithFarEntries(std::mt19937_64& rng, unsigned int n) {
    Coefficients values(rng, 0.005, 0.0);
    std::vector<Entry> entries = Band(rng, n, 3, 0.005, 0.0);
    for (unsigned int i = 1; i <= n; ++i) {
        if (values.Chance(0.1)) {
            const unsigned int k = std::min(n, i + 80 + static_cast<unsigned int>(rng() % 150));
            entries.push_back({i, k, values.Ordinary() / 8});
        }
        if (values.Chance(0.05)) {
            entries.push_back({i, n, values.Ordinary() / 8}); // the last column fills down
        }
    }
    return entries;
}

// A band whose rows 62 and 222 also hold an entry 100 columns to their right: the rows those
// pivots reach go back to their maps, just before the end of a block of pivots, carry on sparse
// for a while and fill back into windows.
std::vector<Entry> BandWithFarPivotEntries(std::mt19937_64& rng, unsigned int n, double quiet_rate,
                                           const std::vector<unsigned int>& far = {62, 222}) {
    Coefficients values(rng, quiet_rate, 0.0);
    std::vector<Entry> entries = Band(rng, n, 4, quiet_rate, 0.0);
    for (const unsigned int i : far) {
        entries.push_back({i, std::min(n, i + 100), values.Ordinary() / 8});
    }
    return entries;
}

// A far entry in one pivot row of every few, so that some of them fall among the first pivots of
// a block that rows just behind the others take alone.
std::vector<unsigned int> EveryFewRows(unsigned int first, unsigned int last, unsigned int step) {
    std::vector<unsigned int> rows;
    for (unsigned int i = first; i <= last; i += step) {
        rows.push_back(i);
    }
    return rows;
}

// A band whose rows hold entries only at even distances from the diagonal, and now and then one
// at an odd distance: a row's entry in every other pivot column stays 0.0, so that pivot passes
// it by, and pivot rows brought to their steps together part at once.
std::vector<Entry> EvenOffsetBand(std::mt19937_64& rng, unsigned int n, unsigned int width,
                                  double quiet_rate) {
    Coefficients values(rng, quiet_rate, 0.0);
    std::vector<Entry> entries;
    for (unsigned int i = 1; i <= n; ++i) {
        entries.push_back({i, i, 8.0 * width + values.Ordinary()});
        entries.push_back({i, 0, values.Ordinary()});
        for (unsigned int k = i > width ? i - width : 1; k <= n && k <= i + width; ++k) {
            const unsigned int distance = k > i ? k - i : i - k;
            if (k != i && (distance % 2 == 0 ? values.Chance(0.8) : values.Chance(0.02))) {
                entries.push_back({i, k, values.Next()});
            }
        }
    }
    return entries;
}

// Row b is a multiple of row a, so pivot b vanishes after the rows around it have filled in.
std::vector<Entry> WithDependentRow(std::vector<Entry> entries, unsigned int a, unsigned int b) {
    std::vector<Entry> result;
    for (const Entry& e : entries) {
        if (e.i != b) {
            result.push_back(e);
        }
        if (e.i == a) {
            result.push_back({b, e.j, e.value * -2.0});
        }
    }
    bool has_ab = false;
    for (const Entry& e : entries) {
        has_ab = has_ab || (e.i == a && e.j == b);
    }
    if (!has_ab) {
        result.push_back({a, b, 0.5});
        result.push_back({b, b, -1.0});
    }
    return result;
}

// Pivot i of 1e-10, untouched before its step, with entries of 1e300 below it in rows that have
// filled in: their factors overflow to infinity and the rows become NaN to the last column.
std::vector<Entry> WithInfiniteFactor(const std::vector<Entry>& entries, unsigned int i) {
    std::vector<Entry> result;
    for (const Entry& e : entries) {
        if (e.i != i || (e.j != 0 && e.j > i)) {
            result.push_back(e);
        }
    }
    result.push_back({i, i, 1e-10});
    result.push_back({i + 1, i, 1e300});
    result.push_back({i + 3, i, -1e300});
    return result;
}

const std::vector<WindowCase>& WindowCases() {
    static const std::vector<WindowCase> cases = {
        {"band of half-width 12", 400,
         [](std::mt19937_64& rng) { return Band(rng, 400, 12, 0.01, 0.0); }},
        // Runs shorter than a group of pivots when a block starts: the rows above the pivots
        // grow into the group's columns as its pivots fill them.
        {"band of half-width 1", 400,
         [](std::mt19937_64& rng) { return Band(rng, 400, 1, 0.01, 0.0); }},
        {"band of half-width 3", 400,
         [](std::mt19937_64& rng) { return Band(rng, 400, 3, 0.01, 0.0); }},
        {"tridiagonal", 400, [](std::mt19937_64& rng) { return Tridiagonal(rng, 400, 4.0, 0.01); }},
        {"band with a NaN in its filled part", 400,
         [](std::mt19937_64& rng) { return WithNaN(Band(rng, 400, 12, 0.01, 0.0), 300, 310); }},
        {"band with every kind of unusual value", 300,
         [](std::mt19937_64& rng) { return Band(rng, 300, 6, 0.0, 0.03); }},
        {"grid 20 x 20", 400, [](std::mt19937_64& rng) { return QuietGrid(rng, 20, 0.02); }},
        {"grid 21 x 21 with a NaN", 441,
         [](std::mt19937_64& rng) { return WithNaN(QuietGrid(rng, 21, 0.02), 350, 360); }},
        {"scattered entries that fill", 220,
         [](std::mt19937_64& rng) { return Scattered(rng, 220, 3, 0.01); }},
        {"band with far entries", 400,
         [](std::mt19937_64& rng) { return BandWithFarEntries(rng, 400); }},
        {"band with far entries in pivot rows", 400,
         [](std::mt19937_64& rng) { return BandWithFarPivotEntries(rng, 400, 0.1); }},
        {"band with far entries in many pivot rows", 400,
         [](std::mt19937_64& rng) {
             return BandWithFarPivotEntries(rng, 400, 0.1, EveryFewRows(20, 380, 7));
         }},
        {"grid whose pivot 300 vanishes", 361,
         [](std::mt19937_64& rng) { return WithDependentRow(QuietGrid(rng, 19, 0.0), 290, 300); }},
        {"band whose pivot 200 vanishes", 300,
         [](std::mt19937_64& rng) {
             return WithDependentRow(Band(rng, 300, 8, 0.0, 0.0), 196, 200);
         }},
        {"band with an infinite factor", 300,
         [](std::mt19937_64& rng) { return WithInfiniteFactor(Band(rng, 300, 5, 0.0, 0.0), 250); }},
        // A block's pivot rows go through the pivots before them eight or four at a time: the
        // infinite factors of pivot 291 (in rows 292 and 294) and the vanishing pivot 299 fall
        // inside such a batch.
        {"band whose pivot rows skip every other pivot", 400,
         [](std::mt19937_64& rng) { return EvenOffsetBand(rng, 400, 14, 0.02); }},
        {"band whose pivot rows skip pivots, with an infinite factor", 400,
         [](std::mt19937_64& rng) {
             return WithInfiniteFactor(EvenOffsetBand(rng, 400, 14, 0.0), 291);
         }},
        {"band whose pivot rows skip pivots, and whose pivot 299 vanishes", 400,
         [](std::mt19937_64& rng) {
             return WithDependentRow(EvenOffsetBand(rng, 400, 14, 0.0), 287, 299);
         }},
    };
    return cases;
}

// Edits to the reduced rows before a second solve: new values, explicit zeros of both signs, a
// subnormal and a NaN among the entries that elimination left.
std::vector<Entry> Edits(std::mt19937_64& rng, unsigned int n) {
    std::vector<Entry> edits;
    const double kinds[] = {0.0, -0.0, 5e-324, ProcessorNaN(), 2.5, -1.0};
    for (unsigned int e = 0; e < 12; ++e) {
        const unsigned int i = 1 + static_cast<unsigned int>(rng() % n);
        const unsigned int j = static_cast<unsigned int>(rng() % (n + 1));
        edits.push_back({i, j, kinds[e % 6]});
    }
    // Non-zero diagonals, so that the pre-check passes.
    for (unsigned int e = 0; e < 3; ++e) {
        const unsigned int i = 1 + static_cast<unsigned int>(rng() % n);
        edits.push_back({i, i, 3.0 * n});
    }
    return edits;
}

void RunWindowCase(const WindowCase& c, std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    Differential run(c.n);
    ASSERT_TRUE(run.Enter(c.make(rng)));
    ASSERT_TRUE(run.Solve());
    ASSERT_TRUE(run.Enter(Edits(rng, c.n)));
    ASSERT_TRUE(run.Solve());
}

// A window's storage against a plain map of columns, through growth by a few columns and by
// many, the passing of columns and the run's shrinking: every column it grows into reads +0.0,
// whatever the storage held there before (passed columns, the run before it moved), the run
// keeps its values, and the passed entries and those left at the close are the map's.
TEST(SparseWindowStorage, GrowsIntoZerosAndKeepsItsRun) {
    using quenmar::equation_group::PackedEntries;
    using quenmar::equation_group::SparseRow;
    using quenmar::equation_group::SparseWindow;
    std::mt19937_64 rng(31);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Values values(rng, 0.2, false);
        SparseWindow window;
        PackedEntries passed;
        std::map<unsigned, double> live; // the run's columns as written, by column
        std::vector<std::pair<int, double>> spilled;
        unsigned lo = 1 + static_cast<unsigned>(rng() % 50);
        unsigned hi = lo + static_cast<unsigned>(rng() % 100);
        window.Open(lo, hi);
        unsigned checked_from = lo; // columns the window has grown into since the last check
        for (int step = 0; step < 200; ++step) {
            ASSERT_EQ(window.Lo(), lo);
            ASSERT_EQ(window.Hi(), hi);
            for (unsigned k = lo; k < hi; ++k) {
                const double expected = k >= checked_from ? 0.0 : live.at(k);
                ASSERT_EQ(BitsOf(window.At(k)), BitsOf(expected)) << "column " << k;
            }
            // Every column is written, as the kernels write a run: most become zeros of either
            // sign, the others entries.
            for (unsigned k = lo; k < hi; ++k) {
                if (values.Chance(0.3)) {
                    const double value = values.Chance(0.5) ? values.Next() : -0.0;
                    window.At(k) = value;
                    live[k] = value;
                } else {
                    live.emplace(k, 0.0);
                }
            }
            checked_from = hi;
            switch (rng() % 4) {
            case 0:
            case 1: {
                // Growth by a block's worth or less, now and then by far more.
                const unsigned by = values.Chance(0.1) ? static_cast<unsigned>(rng() % 2000)
                                                       : static_cast<unsigned>(rng() % 140);
                window.ExtendTo(hi + by);
                hi += by;
                break;
            }
            default: {
                const unsigned to = lo + static_cast<unsigned>(rng() % (hi - lo + 1));
                window.SpillBelow(to, passed);
                for (unsigned k = lo; k < to; ++k) {
                    const auto at = live.find(k);
                    if (at != live.end()) {
                        if (at->second != 0.0) {
                            spilled.emplace_back(static_cast<int>(k), at->second);
                        }
                        live.erase(at);
                    }
                }
                lo = to;
                break;
            }
            }
        }
        std::vector<std::pair<int, double>> packed;
        passed.ForEach([&](int key, double value) { packed.emplace_back(key, value); });
        ASSERT_EQ(packed.size(), spilled.size());
        for (std::size_t e = 0; e < packed.size(); ++e) {
            ASSERT_EQ(packed[e].first, spilled[e].first);
            ASSERT_EQ(BitsOf(packed[e].second), BitsOf(spilled[e].second));
        }
        SparseRow row;
        window.Close(row);
        EXPECT_FALSE(window.Active());
        std::size_t entries = 0;
        for (const auto& [k, value] : live) {
            if (value != 0.0) {
                ++entries;
                double found = 0.0;
                ASSERT_TRUE(row.Get(static_cast<int>(k), found)) << "column " << k;
                ASSERT_EQ(BitsOf(found), BitsOf(value));
            }
        }
        EXPECT_EQ(row.Size(), entries);
    }
}

TEST_P(SparseWindows, LargeSystemsMatchThePlainLoop) {
    for (const WindowCase& c : WindowCases()) {
        SCOPED_TRACE(c.name);
        RunWindowCase(c, 11);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

// Where subnormals count as zero, windows hold values that the plain loop has removed; they must
// still act as absent entries.
TEST_P(SparseWindows, LargeSystemsWithSubnormalsAsZero) {
#ifdef QUENMAR_TEST_HAS_SUBNORMAL_MODES
    // clang-format off
    const WindowCase cases[] = {
        {"band whose fill underflows", 300, [](std::mt19937_64& rng) { return Tridiagonal(rng, 300, 64.0, 0.02); }},
        {"band with far entries in pivot rows", 400, [](std::mt19937_64& rng) { return BandWithFarPivotEntries(rng, 400, 0.1); }},
        {"band with quiet values", 300, [](std::mt19937_64& rng) { return Band(rng, 300, 6, 0.05, 0.0); }},
        {"scattered entries with quiet values", 150, [](std::mt19937_64& rng) { return Scattered(rng, 150, 2, 0.05); }},
    };
    // clang-format on
    for (const SubnormalModeCase& mode : kSubnormalModeCases) {
        SCOPED_TRACE(mode.name);
        SubnormalMode subnormals(mode.bits);
        for (const WindowCase& c : cases) {
            SCOPED_TRACE(c.name);
            RunWindowCase(c, 5);
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
#else
    GTEST_SKIP() << "no control of subnormal handling on this processor";
#endif
}

} // namespace
