// The differential test of the sparse solver: the library's solver and the plain
// column-by-column reference fed the same entries, compared entry by entry, message by message,
// and the systems they are fed.
#pragma once

#include "SparseReference.h"
#include "helpers/Bits.h"
#include "helpers/MessageCapture.h"
#include "helpers/NaNRule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace sparse_differential {

using Solver = CCalcEquGroupYueDangXiaoQuFa;

// Holds the arguments of one SetParam call: row i, from 1, and column j, where column 0 is the
// right-hand side that the solution divides by the diagonal. The generators fill it by position as
// {i, j, value}, so the field order matters.
struct Entry {
    unsigned int i;
    unsigned int j;
    double value;
};

// Copying the bytes keeps the pattern exactly as given, including a NaN's sign and payload, which
// a numeric conversion could not produce.
inline double FromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Here found is the result of GetParam or GetX; when it is 0 the value was not filled in and is
// left out of the text. Seventeen significant digits tell any two finite doubles apart, and the
// bits do the same for NaNs.
inline std::string Describe(int found, double value) {
    if (found == 0) {
        return "absent";
    }
    std::ostringstream out;
    out << std::setprecision(17) << value << " (0x" << std::hex << BitsOf(value) << ")";
    return out.str();
}

// The NaN that invalid operations produce on this processor.
inline double ProcessorNaN() {
    // The volatile read makes the subtraction happen at run time. A value folded at compile time
    // could carry another sign than the processor's own NaN.
    volatile double infinity = std::numeric_limits<double>::infinity();
    return infinity - infinity;
}

// Values that take the elimination off its common path: zeros of both signs, values around the
// zero test's threshold, subnormals, values whose products overflow, infinities, NaNs of both
// signs and with a payload (which of two NaNs an operation passes on is open: results compare by
// the NaN rule).
inline const double kUnusualValues[] = {0.0,
                                        -0.0,
                                        1e-17,
                                        -9.9e-17,
                                        1e-16,
                                        5e-324,
                                        -1e-310,
                                        DBL_MIN,
                                        1e-300,
                                        1e300,
                                        -1e300,
                                        DBL_MAX,
                                        -DBL_MAX,
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity(),
                                        ProcessorNaN(),
                                        -ProcessorNaN(),
                                        FromBits(0x7FF80000DEADBEEFu)};

// Draws matrix values from the caller's generator, which it holds by reference: the generator must
// outlive it, and each draw here moves the sequence the caller goes on using. Adding, dropping or
// reordering a draw therefore changes every later value of a seed.
class Values {
public:
    Values(std::mt19937_64& rng, double unusual_rate, bool whole)
        : rng_(rng), unusual_rate_(unusual_rate), whole_(whole) {}

    // Whole numbers cancel exactly, so that elimination removes entries and pivots vanish.
    double Ordinary() {
        if (whole_ || Chance(0.3)) {
            // The remainder minus 4 lies in -4..3, and the shift of the non-negative part gives
            // -4..-1 and 1..4, so a whole number is never zero: a draw of 4 becomes 0 and then 1.
            // The cast comes before the subtraction, which would wrap around if unsigned.
            const int k = static_cast<int>(rng_() % 8) - 4;
            return k >= 0 ? k + 1 : k;
        }
        return std::uniform_real_distribution<double>(-10.0, 10.0)(rng_);
    }

    double Next() {
        // With a rate of 0.0 this branch is never taken, because the draw is never below zero; the
        // draw is still consumed.
        if (Chance(unusual_rate_)) {
            return kUnusualValues[rng_() % (sizeof kUnusualValues / sizeof kUnusualValues[0])];
        }
        return Ordinary();
    }

    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }

private:
    std::mt19937_64& rng_;
    double unusual_rate_;
    bool whole_;
};

// Builds the system in dense tables and then lists the entries that are present. The separate
// presence table keeps a stored zero distinct from an absent entry, a difference the comparison
// checks. n must be at least 1, since the choice of rows a and b takes a remainder by n.
inline std::vector<Entry> RandomSystem(std::mt19937_64& rng, unsigned int n) {
    static const double kDensities[] = {0.05, 0.15, 0.4, 1.0};
    // The rate 0.0 stands twice so that about half of the systems contain ordinary values only.
    static const double kUnusualRates[] = {0.0, 0.0, 0.02, 0.1};
    const double density = kDensities[rng() % 4];
    const double unusual_rate = kUnusualRates[rng() % 4];
    Values values(rng, unusual_rate, rng() % 3 == 0);
    // A dominant diagonal carries the elimination through to the end more often.
    const bool dominant = values.Chance(0.5);
    std::vector<std::vector<double>> rows(n + 1, std::vector<double>(n + 1, 0.0));
    std::vector<std::vector<bool>> present(n + 1, std::vector<bool>(n + 1, false));
    for (unsigned int i = 1; i <= n; ++i) {
        for (unsigned int j = 0; j <= n; ++j) {
            // The diagonal is never skipped here and takes no draw for its presence. Column 0 has
            // its own rate, so even a very sparse matrix mostly gets right-hand sides; a missing
            // one counts as zero in the elimination.
            if (j != i && !values.Chance(j == 0 ? 0.8 : density)) {
                continue;
            }
            double value = values.Next();
            if (j == i && dominant) {
                // The shift follows the sign of the value, so it adds to the magnitude: with n =
                // 10, -3 becomes -203 and 5 becomes 205. Ordinary entries stay within 10, so the
                // other n - 1 of a row sum to less than 10 * n.
                value += value < 0 ? -20.0 * n : 20.0 * n;
            }
            rows[i][j] = value;
            present[i][j] = true;
        }
    }
    const unsigned int a = 1 + static_cast<unsigned int>(rng() % n);
    const unsigned int b = 1 + static_cast<unsigned int>(rng() % n);
    if (values.Chance(0.1)) {
        // A diagonal entry that the pre-check rejects.
        present[a][a] = values.Chance(0.6);
        // A missing diagonal, 0.0 and -0.0 all compare equal to zero in the reference's DataChack,
        // so each of the three ends CalcValue before any row is changed. The value written here
        // goes unused when the entry was just marked absent.
        rows[a][a] = values.Chance(0.5) ? 0.0 : -0.0;
    } else if (a != b && values.Chance(0.3)) {
        // Row b a multiple of row a, its diagonal entry included: a later pivot vanishes.
        static const double kFactors[] = {1.0, 2.0, -0.5, 3.0};
        const double factor = kFactors[rng() % 4];
        // Row b's diagonal becomes rows[a][b] * factor, so that entry must exist and be nonzero.
        // Otherwise the pre-check would reject the system and the vanishing pivot would never be
        // reached. With rows[a][b] = 3 and factor -0.5, the diagonal of row b is -1.5.
        if (!present[a][b] || rows[a][b] == 0.0) {
            rows[a][b] = values.Ordinary();
            present[a][b] = true;
        }
        for (unsigned int j = 0; j <= n; ++j) {
            rows[b][j] = rows[a][j] * factor;
            present[b][j] = present[a][j];
        }
    }
    std::vector<Entry> entries;
    for (unsigned int i = 1; i <= n; ++i) {
        for (unsigned int j = 0; j <= n; ++j) {
            if (present[i][j]) {
                entries.push_back({i, j, rows[i][j]});
            }
        }
    }
    // Each position occurs once, so the order of entry does not alter the system, only the order
    // in which the rows of both solvers are filled.
    std::shuffle(entries.begin(), entries.end(), rng);
    return entries;
}

// Runs every operation on both solvers and stops at the first difference. Each successful step
// ends by comparing and clearing both message lists, so the next step starts with empty ones;
// after a failed step they may still hold messages, and the object should not be used further.
class Differential {
public:
    explicit Differential(unsigned int n) : n_(n), solver_(n), reference_(n) {}

    ::testing::AssertionResult Enter(const std::vector<Entry>& entries) {
        for (const Entry& e : entries) {
            const int got = solver_.SetParam(e.i, e.j, e.value);
            const int want = reference_.SetParam(e.i, e.j, e.value);
            if (got != want) {
                return ::testing::AssertionFailure() << "SetParam(" << e.i << ", " << e.j
                                                     << "): " << got << ", expected " << want;
            }
        }
        return SameMessages("SetParam");
    }

    ::testing::AssertionResult Solve() {
        const int got = solver_.CalcValue();
        const int want = reference_.CalcValue();
        if (got != want) {
            return ::testing::AssertionFailure() << "CalcValue: " << got << ", expected " << want;
        }
        // Messages are compared before the state because SameState makes both solvers write range
        // messages of its own, which would mix with those of the solve. The state is compared
        // after a failed solve too, so the rows must agree at the point where the elimination
        // stopped.
        const ::testing::AssertionResult messages = SameMessages("CalcValue");
        return messages ? SameState() : messages;
    }

    ::testing::AssertionResult Reset() {
        solver_.ReSetParam();
        reference_.ReSetParam();
        return SameState();
    }

    ::testing::AssertionResult Dump() {
        solver_.DebugOutInfo();
        reference_.DebugOutInfo();
        return SameMessages("DebugOutInfo");
    }

    // Every entry of rows 1..n in columns 0..n, every solution, and the messages of the range
    // checks at both ends.
    ::testing::AssertionResult SameState() {
        for (unsigned int i = 1; i <= n_; ++i) {
            for (unsigned int j = 0; j <= n_; ++j) {
                double got = 0.0;
                double want = 0.0;
                const int got_found = solver_.GetParam(i, j, got);
                const int want_found = reference_.GetParam(i, j, want);
                // Presence is compared first; values count only when the entry was found, because
                // otherwise both variables still hold their initial 0.0.
                if (got_found != want_found ||
                    (got_found == 1 && !nanrule::SameResult(got, want))) {
                    return ::testing::AssertionFailure()
                           << "A[" << i << "][" << j << "] is " << Describe(got_found, got)
                           << ", expected " << Describe(want_found, want);
                }
            }
        }
        // The indices 0 and n_ + 1 are out of range on purpose. The reference writes one message
        // for each, and the comparison at the end expects the same from the solver.
        for (unsigned int i = 0; i <= n_ + 1; ++i) {
            double got = 0.0;
            double want = 0.0;
            const int got_found = solver_.GetX(i, got);
            const int want_found = reference_.GetX(i, want);
            if (got_found != want_found || (got_found == 1 && !nanrule::SameResult(got, want))) {
                return ::testing::AssertionFailure()
                       << "x_" << i << " is " << Describe(got_found, got) << ", expected "
                       << Describe(want_found, want);
            }
        }
        return SameMessages("GetParam, GetX");
    }

private:
    ::testing::AssertionResult SameMessages(const char* after) {
        const std::vector<std::wstring> got = capture_.Messages();
        // This must be a copy: the reference hands out its own list, which ClearMessages empties
        // before the comparison.
        const std::vector<std::wstring> want = reference_.Messages();
        capture_.Clear();
        reference_.ClearMessages();
        if (nanrule::SameTexts(got, want)) {
            return ::testing::AssertionSuccess();
        }
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << "messages after " << after << " differ: " << got.size() << " written, "
                << want.size() << " expected";
        // The search ends with the shorter list. When one list is the beginning of the other, no
        // position is named and only the two counts show the difference.
        for (std::size_t k = 0; k < got.size() && k < want.size(); ++k) {
            if (!nanrule::SameText(got[k], want[k])) {
                failure << "; first difference at message " << k;
                break;
            }
        }
        return failure;
    }

    unsigned int n_;
    // Declared before solver_, so it is constructed earlier and destroyed later, and it exists
    // during the whole life of the solver.
    MessageCapture capture_;
    Solver solver_;
    SparseReference reference_;
};

// Diagonals lie within 1 of the given value, while neighbours can reach 10 in magnitude, so the
// rows need not be dominant. Unusual values go only to the neighbours; the diagonal and the
// right-hand side stay ordinary, which keeps the pre-check from rejecting the system.
inline std::vector<Entry> Tridiagonal(std::mt19937_64& rng, unsigned int n, double diagonal,
                                      double unusual_rate) {
    Values values(rng, unusual_rate, false);
    std::vector<Entry> entries;
    for (unsigned int i = 1; i <= n; ++i) {
        entries.push_back({i, i, diagonal + values.Ordinary() / 10});
        entries.push_back({i, 0, values.Ordinary()});
        if (i > 1) {
            entries.push_back({i, i - 1, values.Next()});
        }
        if (i < n) {
            entries.push_back({i, i + 1, values.Next()});
        }
        // Explicit zeros beyond the band, where elimination later reaches.
        if (i + 2 <= n && values.Chance(0.1)) {
            entries.push_back({i, i + 2, values.Chance(0.5) ? 0.0 : -0.0});
        }
    }
    return entries;
}

inline std::vector<Entry> Grid(std::mt19937_64& rng, unsigned int n) {
    // n must be a perfect square: the loops number side * side unknowns, and any other n would
    // leave rows empty or give indices beyond n. Rounding guards against a root that lands just
    // below the whole number.
    const unsigned int side = static_cast<unsigned int>(std::lround(std::sqrt(double(n))));
    Values values(rng, 0.01, false);
    std::vector<Entry> entries;
    for (unsigned int r = 0; r < side; ++r) {
        for (unsigned int c = 0; c < side; ++c) {
            // Cells are numbered row by row from 1. With side 17, the cell r = 2, c = 3 is unknown
            // 38; its neighbours are 37 and 39 in the same row, 21 above and 55 below. The edge
            // checks keep a link from wrapping into the next grid row.
            const unsigned int i = 1 + r * side + c;
            entries.push_back({i, i, 4.0 + values.Ordinary() / 100});
            entries.push_back({i, 0, 1.0});
            if (c > 0) {
                entries.push_back({i, i - 1, -1.0});
            }
            if (c + 1 < side) {
                entries.push_back({i, i + 1, values.Next() / 4});
            }
            if (r > 0) {
                entries.push_back({i, i - side, -1.0});
            }
            if (r + 1 < side) {
                // A stored -0.0 is present yet equals zero, so the elimination must tell it from
                // an absent entry.
                entries.push_back({i, i + side, values.Chance(0.02) ? -0.0 : -1.0});
            }
        }
    }
    return entries;
}

} // namespace sparse_differential
