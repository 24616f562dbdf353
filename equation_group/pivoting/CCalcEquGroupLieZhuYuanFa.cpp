// Dense solver with partial pivoting: the entered system, its factors, and what they serve for.
#include "equation_group/CCalcEquGroupLieZhuYuanFa.h"
#include "equation_group/dense/DenseSystemCopy.h"
#include "equation_group/pivoting/PivotingLu.h"
#include "equation_group/pivoting/PivotingLuSolve.h"
#include "support/DebugChannel.h"
#include "support/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <vector>

using quenmar::platform::WriteMessage;
namespace eg = quenmar::equation_group;

namespace {

// The largest n for which (n + 1) * (n + 2) fits a signed 32-bit integer.
constexpr unsigned int kMaxEquations = 46339;

// Rows 0..n of n + 2 doubles each, so n = 3 gives 4 * 5 = 20. The operands are widened first, so
// the product is not formed in 32 bits.
std::size_t ElementCount(unsigned int n) {
    return (std::size_t(n) + 1) * (std::size_t(n) + 2);
}

// An empty system has no storage, and its matrix pointer stays null. The trailing parentheses zero
// the array, so a coefficient nobody sets counts as 0.
double* AllocateMatrix(unsigned int n) {
    if (n == 0) {
        return nullptr;
    }
    if (n > kMaxEquations) {
        throw std::length_error("CCalcEquGroupLieZhuYuanFa: more than 46339 unknowns");
    }
    return new double[ElementCount(n)]();
}

// Copies the whole storage, constant terms and solution column included, which is why the new
// array needs no zeroing first.
double* CopyMatrix(const double* source, unsigned int n) {
    if (source == nullptr) {
        return nullptr;
    }
    double* copy = new double[ElementCount(n)];
    std::copy(source, source + ElementCount(n), copy);
    return copy;
}

// The entered coefficients of rows first.. into the factors' storage, a range of rows a piece.
struct RowCopy {
    const double* source; // A[1][1]
    std::size_t source_stride;
    double* target;
    std::size_t stride;
    std::size_t n;
    std::size_t rows_per_piece;
};

// Pieces cover disjoint rows and can run at the same time without locking. The last piece is cut
// at n, and a piece starting beyond n does nothing: with n = 10, 16 pieces and one row each,
// pieces 10 to 15 are empty.
void CopyRows(void* context, std::size_t piece) {
    const RowCopy& copy = *static_cast<const RowCopy*>(context);
    const std::size_t first = piece * copy.rows_per_piece;
    const std::size_t last = std::min(copy.n, first + copy.rows_per_piece);
    for (std::size_t i = first; i < last; ++i) {
        const double* const source = copy.source + i * copy.source_stride;
        double* const row = copy.target + i * copy.stride;
        std::copy(source, source + copy.n, row);
        std::fill(row + copy.n, row + copy.stride, 0.0);
    }
}

// The factors' storage starts on a cache line: the kernels' vectors then never straddle two,
// which small systems, solved in a few hundred cycles, pay for in full.
template <class T> struct CacheLineAllocator {
    using value_type = T;
    static constexpr std::align_val_t kAlignment{64};

    CacheLineAllocator() = default;
    template <class U> CacheLineAllocator(const CacheLineAllocator<U>&) {}

    T* allocate(std::size_t count) {
        return static_cast<T*>(::operator new(count * sizeof(T), kAlignment));
    }
    // Memory from the aligned operator new must go back through the aligned operator delete, with
    // the same alignment.
    void deallocate(T* p, std::size_t) { ::operator delete(p, kAlignment); }

    // The allocator has no state, so storage obtained through one instance may be released through
    // another, and a vector move can hand over its buffer.
    template <class U> bool operator==(const CacheLineAllocator<U>&) const { return true; }
    template <class U> bool operator!=(const CacheLineAllocator<U>&) const { return false; }
};

} // namespace

// The factors of the last CalcValue(), apart from the entered system.
struct CCalcEquGroupLieZhuYuanFa::CFactors {
    // kNone means no usable result, either before a solve or after a coefficient changed.
    // kSingular records that the last factorisation stopped at a missing pivot, which GetRCond()
    // can still answer from.
    enum class State { kNone, kSingular, kFactorised };

    State state = State::kNone;
    std::size_t stride = 0;
    std::vector<double, CacheLineAllocator<double>> lu;
    // Entry k is the zero-based row exchanged with row k at step k, not a finished permutation;
    // GetRowOrder() replays the exchanges.
    std::vector<std::size_t> pivots;
    std::vector<double> solution; // n: the solve's working vector

    // The view points into this object's vectors, so n must be the size they were allocated for,
    // and resizing them would leave the view dangling.
    eg::PivotingLuMatrix Matrix(unsigned int n) { return {lu.data(), n, stride, pivots.data()}; }
};

CCalcEquGroupLieZhuYuanFa::CCalcEquGroupLieZhuYuanFa(unsigned int n)
    : m_nEquNum(n), m_pParam(AllocateMatrix(n)), m_pCallFun(nullptr), m_pFactors(nullptr) {}

// Factors are copied with the system, so the copy can run ReCalcValue() without factorising again.
CCalcEquGroupLieZhuYuanFa::CCalcEquGroupLieZhuYuanFa(const CCalcEquGroupLieZhuYuanFa& other)
    : m_nEquNum(other.m_nEquNum), m_pParam(CopyMatrix(other.m_pParam, other.m_nEquNum)),
      m_pCallFun(other.m_pCallFun), m_pFactors(nullptr) {
    if (other.m_pFactors != nullptr) {
        try {
            m_pFactors = new CFactors(*other.m_pFactors);
        } catch (...) {
            // The destructor does not run for an object whose constructor throws, so the matrix
            // has to be released here.
            delete[] m_pParam;
            throw;
        }
    }
}

CCalcEquGroupLieZhuYuanFa&
CCalcEquGroupLieZhuYuanFa::operator=(const CCalcEquGroupLieZhuYuanFa& other) {
    if (this != &other) {
        // Allocate first: a failed copy leaves the target as it was.
        CCalcEquGroupLieZhuYuanFa copy(other);
        // After the swaps the local copy owns the target's former storage and frees it at the end
        // of this block. Size, matrix and factors must change hands together, since the size
        // governs the indexing of both.
        std::swap(m_nEquNum, copy.m_nEquNum);
        std::swap(m_pParam, copy.m_pParam);
        std::swap(m_pCallFun, copy.m_pCallFun);
        std::swap(m_pFactors, copy.m_pFactors);
    }
    return *this;
}

CCalcEquGroupLieZhuYuanFa::~CCalcEquGroupLieZhuYuanFa() {
    delete m_pFactors;
    delete[] m_pParam;
}

int CCalcEquGroupLieZhuYuanFa::SetParam(unsigned int i, unsigned int j, double value) {
    if (!ChackIJ(i, j)) {
        return 0;
    }
    // Column 0 is the constant term, which the factors do not depend on. Changing only constants
    // therefore keeps them valid for ReCalcValue(), while any coefficient change discards them.
    if (j != 0 && m_pFactors != nullptr) {
        m_pFactors->state = CFactors::State::kNone;
    }
    return SP(i, j, value);
}

int CCalcEquGroupLieZhuYuanFa::GetParam(unsigned int i, unsigned int j, double& value) {
    if (!ChackIJ(i, j)) {
        return 0;
    }
    value = GP(i, j);
    return 1;
}

// Reads the solution column as it stands: zero before the first solve or after a singular one, and
// the previous solution after later changes to the coefficients.
int CCalcEquGroupLieZhuYuanFa::GetX(unsigned int i, double& x) {
    if (i == 0) {
        WriteMessage(QE_MESSAGE_ROW_INDEX_ZERO);
        return 0;
    }
    if (i > m_nEquNum) {
        WriteMessage(QE_MESSAGE_INDEX_OUT_OF_RANGE);
        return 0;
    }
    x = GP(i, m_nEquNum + 1);
    return 1;
}

// Replaces all coefficients and constant terms but leaves the solution column alone. An empty
// system succeeds without looking at the pointers; otherwise lda must be at least n, as the rows
// of a may be longer than the part read.
int CCalcEquGroupLieZhuYuanFa::SetSystem(const double* a, std::size_t lda, const double* b) {
    const unsigned int n = m_nEquNum;
    if (n == 0) {
        return 1;
    }
    if (a == nullptr || b == nullptr || lda < n) {
        return 0;
    }
    quenmar::equation_group::CopyRowMajorSystem(m_pParam, n, a, lda, b);
    if (m_pFactors != nullptr) {
        m_pFactors->state = CFactors::State::kNone;
    }
    return 1;
}

int CCalcEquGroupLieZhuYuanFa::GetSolution(double* x) {
    const unsigned int n = m_nEquNum;
    if (n == 0) {
        return 1;
    }
    if (x == nullptr) {
        return 0;
    }
    quenmar::equation_group::CopySolution(m_pParam, n, x);
    return 1;
}

// Factorises a copy of the coefficients, then solves with that copy, so the entered system
// survives for later solves, the norms and the dump.
int CCalcEquGroupLieZhuYuanFa::CalcValue() {
    const unsigned int n = m_nEquNum;
    if (n == 0) {
        WriteMessage(QE_MESSAGE_NOT_SOLVED_EMPTY_SYSTEM);
        return 0;
    }
    if (m_pFactors == nullptr) {
        // Filled as a local and moved into place only when complete, so a failed allocation leaves
        // m_pFactors null. Later calls reuse the storage, since n changes only in an assignment,
        // which swaps the factors too.
        CFactors factors;
        factors.stride = eg::PivotingLuStride(n);
        factors.lu.resize(eg::PivotingLuRows(n) * factors.stride);
        factors.pivots.resize(n);
        factors.solution.resize(n);
        m_pFactors = new CFactors(std::move(factors));
    }
    CFactors& factors = *m_pFactors;
    // Cleared before the storage is overwritten, so that leaving early cannot pass half-written
    // factors off as valid.
    factors.state = CFactors::State::kNone;
    // The rows are copied whole, on the factorisation's threads; the padding of each row and the
    // rows below stay zero.
    RowCopy copy = {m_pParam + std::size_t(n) + 2 + 1,
                    std::size_t(n) + 2,
                    factors.lu.data(),
                    factors.stride,
                    n,
                    0};
    const unsigned threads = eg::ChoosePivotingLu(n).threads;
    // Several pieces per thread even out their finishing times. With n = 1000 and 4 threads there
    // are 16 pieces of (1000 + 15) / 16 = 63 rows, the last one holding the remaining 55.
    const std::size_t pieces = threads > 1 ? 4 * std::size_t(threads) : 1;
    copy.rows_per_piece = (std::size_t(n) + pieces - 1) / pieces;
    quenmar::platform::RunInParallel(pieces, threads, &CopyRows, &copy);
    std::fill(factors.lu.begin() + std::ptrdiff_t(n) * std::ptrdiff_t(factors.stride),
              factors.lu.end(), 0.0);
    // The kernel reads the callback at each report: it may be changed during the solve.
    const std::size_t end = eg::FactorPivotingLu(factors.Matrix(n), eg::DenseProgress(&m_pCallFun));
    // A result below n is the zero-based step that found no pivot, hence the + 1 in the message.
    // The solution is zeroed so that GetX() does not return the one from an earlier solve.
    if (end < n) {
        factors.state = CFactors::State::kSingular;
        ClearSolution();
        WriteMessage(QE_MESSAGE_PIVOTING_ZERO_PIVOT, static_cast<int>(end + 1));
        return 0;
    }
    factors.state = CFactors::State::kFactorised;
    StoreSolution();
    return 1;
}

// Solves again with the kept factors and the constant terms as they are now, which skips the
// factorisation when only the right-hand side has changed.
int CCalcEquGroupLieZhuYuanFa::ReCalcValue() {
    if (!HasFactors()) {
        return 0;
    }
    StoreSolution();
    return 1;
}

// Zeroes constants and solution along with the coefficients. The factors' storage stays allocated
// for the next CalcValue(); only its state is reset.
void CCalcEquGroupLieZhuYuanFa::ReSetParam() {
    if (m_pParam != nullptr) {
        std::fill(m_pParam, m_pParam + ElementCount(m_nEquNum), 0.0);
    }
    if (m_pFactors != nullptr) {
        m_pFactors->state = CFactors::State::kNone;
    }
}

void CCalcEquGroupLieZhuYuanFa::DebugOutInfo() {
    WriteMessage(QE_MESSAGE_DUMP_HEADER);
    const unsigned int n = m_nEquNum;
    for (unsigned int i = 1; i <= n; ++i) {
        for (unsigned int j = 1; j <= n; ++j) {
            WriteMessage(QE_MESSAGE_DUMP_ENTRY, static_cast<int>(i), static_cast<int>(j), GP(i, j));
        }
    }
}

void CCalcEquGroupLieZhuYuanFa::SetEquGroupCallFun(void (*callback)(int, int)) {
    // CalcValue() hands the kernel the address of this member, so a change made from inside a
    // report holds from the next report on.
    m_pCallFun = callback;
}

// Tells which entered equation ended up as row i of the factors, both counted from 1.
int CCalcEquGroupLieZhuYuanFa::GetRowOrder(unsigned int i, unsigned int& equation) {
    if (i == 0) {
        WriteMessage(QE_MESSAGE_ROW_INDEX_ZERO);
        return 0;
    }
    if (i > m_nEquNum) {
        WriteMessage(QE_MESSAGE_INDEX_OUT_OF_RANGE);
        return 0;
    }
    if (!HasFactors()) {
        return 0;
    }
    std::vector<unsigned int> order(m_nEquNum);
    for (unsigned int k = 0; k < m_nEquNum; ++k) {
        order[k] = k + 1;
    }
    // The exchanges must be replayed in the order they were made. For n = 3 and pivots {2, 2, 2},
    // the order 1 2 3 becomes 3 2 1, then 3 1 2, and the last step swaps a row with itself: row 1
    // holds equation 3.
    for (unsigned int k = 0; k < m_nEquNum; ++k) {
        std::swap(order[k], order[m_pFactors->pivots[k]]);
    }
    equation = order[i - 1];
    return 1;
}

int CCalcEquGroupLieZhuYuanFa::GetRCond(double& rcond) {
    // A singular matrix has a definite answer, 0, so it is handled before HasFactors(), which
    // would reject that state with a message.
    if (m_pFactors != nullptr && m_pFactors->state == CFactors::State::kSingular) {
        rcond = 0.0;
        return 1;
    }
    if (!HasFactors()) {
        return 0;
    }
    std::vector<double> work(3 * std::size_t(m_nEquNum));
    rcond = eg::EstimateReciprocalCondition(m_pFactors->Matrix(m_nEquNum), OneNorm(), work.data());
    return 1;
}

int CCalcEquGroupLieZhuYuanFa::GetPivotGrowth(double& growth) {
    if (!HasFactors()) {
        return 0;
    }
    // Growth is measured against the entered coefficients, which are still in m_pParam because the
    // elimination ran on a copy.
    growth = eg::PivotGrowth(m_pFactors->Matrix(m_nEquNum), LargestMagnitude());
    return 1;
}

// Of the entered coefficients, which the factors belong to while they are kept: the largest
// column sum of magnitudes; NaN where one is NaN.
double CCalcEquGroupLieZhuYuanFa::OneNorm() {
    const unsigned int n = m_nEquNum;
    std::vector<double> sums(n, 0.0);
    for (unsigned int i = 1; i <= n; ++i) {
        for (unsigned int j = 1; j <= n; ++j) {
            // Adds to all column sums while walking along each row, which follows the storage
            // order.
            sums[j - 1] += std::fabs(GP(i, j));
        }
    }
    double norm = 0.0;
    for (const double sum : sums) {
        // Once norm is NaN it stays NaN: no later sum compares greater than it, and only another
        // NaN could replace it.
        norm = sum > norm || std::isnan(sum) ? sum : norm;
    }
    return norm;
}

double CCalcEquGroupLieZhuYuanFa::LargestMagnitude() {
    double largest = 0.0;
    for (unsigned int i = 1; i <= m_nEquNum; ++i) {
        for (unsigned int j = 1; j <= m_nEquNum; ++j) {
            const double magnitude = std::fabs(GP(i, j));
            // NaN is kept here as in OneNorm(), rather than being lost to a comparison that is
            // false.
            largest = magnitude > largest || std::isnan(magnitude) ? magnitude : largest;
        }
    }
    return largest;
}

// Column 0 passes, as it addresses the constant term, while the solution column n + 1 is refused.
// With n = 0 every index fails, so the null matrix is never read through SetParam() or GetParam().
int CCalcEquGroupLieZhuYuanFa::ChackIJ(unsigned int i, unsigned int j) {
    if (i == 0) {
        WriteMessage(QE_MESSAGE_ROW_INDEX_ZERO);
        return 0;
    }
    if (i > m_nEquNum || j > m_nEquNum) {
        WriteMessage(QE_MESSAGE_INDEX_OUT_OF_RANGE);
        return 0;
    }
    return 1;
}

// Does no range check, so callers must have validated the indices. ClearSolution() and
// StoreSolution() rely on this to write column n + 1, which ChackIJ() refuses.
int CCalcEquGroupLieZhuYuanFa::SP(unsigned int i, unsigned int j, double value) {
    m_pParam[std::size_t(i) * (std::size_t(m_nEquNum) + 2) + j] = value;
    return 1;
}

double CCalcEquGroupLieZhuYuanFa::GP(unsigned int i, unsigned int j) {
    // For n = 3 a row is 5 doubles wide, so x(2), in column 4, lies at 2 * 5 + 4 = 14.
    return m_pParam[std::size_t(i) * (std::size_t(m_nEquNum) + 2) + j];
}

// A singular result counts as having no factors. The message is written here, so callers only
// return 0.
int CCalcEquGroupLieZhuYuanFa::HasFactors() {
    if (m_pFactors == nullptr || m_pFactors->state != CFactors::State::kFactorised) {
        WriteMessage(QE_MESSAGE_PIVOTING_NO_FACTORS);
        return 0;
    }
    return 1;
}

void CCalcEquGroupLieZhuYuanFa::ClearSolution() {
    for (unsigned int i = 1; i <= m_nEquNum; ++i) {
        SP(i, m_nEquNum + 1, 0.0);
    }
}

// Needs factors in state kFactorised. The constant terms go through a working vector that the
// solve turns into the solution, so column 0 keeps the entered values and the call can be
// repeated.
void CCalcEquGroupLieZhuYuanFa::StoreSolution() {
    const unsigned int n = m_nEquNum;
    std::vector<double>& x = m_pFactors->solution;
    for (unsigned int i = 1; i <= n; ++i) {
        x[i - 1] = GP(i, 0);
    }
    eg::SolvePivotingLu(m_pFactors->Matrix(n), x.data());
    for (unsigned int i = 1; i <= n; ++i) {
        SP(i, n + 1, x[i - 1]);
    }
}
