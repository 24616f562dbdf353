// The sparse Gauss-Jordan solver: index checks, entry access, pre-check, solve and dump.
#include "equation_group/CCalcEquGroupYueDangXiaoQuFa.h"
#include "equation_group/sparse/SparseElimination.h"
#include "equation_group/sparse/SparseRow.h"
#include "support/DebugChannel.h"

#include <cstddef>
#include <stdexcept>

using quenmar::equation_group::SparseElimination;
using quenmar::equation_group::SparseRow;
using quenmar::platform::WriteMessage;

namespace {

// Where CalcValue() keeps x_i in row i. Coefficient columns must stay below it.
constexpr unsigned int kSolutionKey = 60000;

// Rows and columns are numbered from 1, so n unknowns need n + 1 rows: n = 3 gives rows 0 to 3. An
// empty system has no rows, not even row 0, so loops bounded by this count do nothing. Widening
// before the addition keeps the sum from wrapping.
std::size_t RowCount(unsigned int n) {
    return n == 0 ? 0 : std::size_t(n) + 1;
}

// Runs in the constructor's initialiser list, so an oversized system throws before rows are
// allocated. 59999 passes; with 60000 the last coefficient column would share its key with the
// stored solution.
unsigned int CheckedEquationCount(unsigned int n) {
    if (n >= kSolutionKey) {
        throw std::length_error("CCalcEquGroupYueDangXiaoQuFa: at most 59999 unknowns");
    }
    return n;
}

} // namespace

CCalcEquGroupYueDangXiaoQuFa::CCalcEquGroupYueDangXiaoQuFa(unsigned int n)
    : m_arrParam(), m_nEquNum(CheckedEquationCount(n)) {
    if (n != 0) {
        // Stays null for n = 0; the index checks in the methods below reject every row of an empty
        // system before the array is touched.
        m_arrParam = std::make_unique<SparseRow[]>(RowCount(n));
    }
}

CCalcEquGroupYueDangXiaoQuFa::~CCalcEquGroupYueDangXiaoQuFa() = default;

int CCalcEquGroupYueDangXiaoQuFa::SetParam(unsigned int i, unsigned int j, double value) {
    if (!ChackIJ(i, j)) {
        return 0;
    }
    return SP(i, j, value);
}

int CCalcEquGroupYueDangXiaoQuFa::GetParam(unsigned int i, unsigned int j, double& value) {
    if (!ChackIJ(i, j)) {
        return 0;
    }
    // Returns 0 also for a valid position where the row finds no entry, unlike GP(), which reads
    // that as 0.0.
    return m_arrParam[i].Get(static_cast<int>(j), value) ? 1 : 0;
}

int CCalcEquGroupYueDangXiaoQuFa::GetX(unsigned int i, double& x) {
    if (i == 0) {
        WriteMessage(QE_MESSAGE_ROW_INDEX_ZERO);
        return 0;
    }
    if (i > m_nEquNum) {
        WriteMessage(QE_MESSAGE_INDEX_OUT_OF_RANGE);
        return 0;
    }
    // Reads the row directly because ChackIJ() would refuse the solution key, which lies above
    // every valid column.
    return m_arrParam[i].Get(static_cast<int>(kSolutionKey), x) ? 1 : 0;
}

int CCalcEquGroupYueDangXiaoQuFa::SetEntries(const unsigned int* rows, const unsigned int* columns,
                                             const double* values, std::size_t count) {
    if (count == 0) {
        return 1;
    }
    if (rows == nullptr || columns == nullptr || values == nullptr) {
        return 0;
    }
    int all = 1;
    for (std::size_t k = 0; k < count; ++k) {
        // A refused entry does not stop the loop: the valid ones before and after it are still
        // stored, and the result is 0.
        all &= SetParam(rows[k], columns[k], values[k]);
    }
    return all;
}

int CCalcEquGroupYueDangXiaoQuFa::GetSolution(double* x) {
    if (m_nEquNum == 0) {
        return 1;
    }
    if (x == nullptr) {
        return 0;
    }
    int all = 1;
    for (unsigned int i = 1; i <= m_nEquNum; ++i) {
        // Row i goes to x[i - 1], since the caller's array starts at 0. A row without a stored
        // solution makes the result 0, but later rows are still read.
        all &= m_arrParam[i].Get(static_cast<int>(kSolutionKey), x[i - 1]) ? 1 : 0;
    }
    return all;
}

int CCalcEquGroupYueDangXiaoQuFa::CalcValue() {
    if (!DataChack()) {
        WriteMessage(m_nEquNum == 0 ? QE_MESSAGE_NOT_SOLVED_EMPTY_SYSTEM
                                    : QE_MESSAGE_NOT_SOLVED_ZERO_DIAGONAL);
        return 0;
    }
    // The elimination is handed the rows themselves, not a copy.
    SparseElimination elimination(m_arrParam.get(), m_nEquNum);
    const unsigned int failed = elimination.Run();
    // Rows start at 1, which leaves 0 free to mean success. On failure the return comes before any
    // solution is stored.
    if (failed != 0) {
        const int index = static_cast<int>(failed);
        WriteMessage(QE_MESSAGE_SPARSE_ZERO_PIVOT, index, index, GP(failed, failed));
        return 0;
    }
    for (unsigned int i = 1; i <= m_nEquNum; ++i) {
        // Column 0 holds the right-hand side, so each unknown is its row's right-hand side over
        // its diagonal.
        SP(i, kSolutionKey, GP(i, 0) / GP(i, i));
    }
    return 1;
}

void CCalcEquGroupYueDangXiaoQuFa::ReSetParam() {
    for (std::size_t i = 0; i < RowCount(m_nEquNum); ++i) {
        m_arrParam[i].Clear();
    }
}

void CCalcEquGroupYueDangXiaoQuFa::DebugOutInfo() {
    for (unsigned int i = 1; i <= m_nEquNum; ++i) {
        // Starts at column 1, so the right-hand side is not dumped.
        for (unsigned int k = 1; k <= m_nEquNum; ++k) {
            WriteMessage(QE_MESSAGE_DUMP_ENTRY, static_cast<int>(i), static_cast<int>(k), GP(i, k));
        }
    }
}

int CCalcEquGroupYueDangXiaoQuFa::ChackIJ(unsigned int i, unsigned int j) {
    if (i == 0) {
        WriteMessage(QE_MESSAGE_ROW_INDEX_ZERO);
        return 0;
    }
    // Column 0 is accepted, being the right-hand side.
    if (i > m_nEquNum || j > m_nEquNum) {
        WriteMessage(QE_MESSAGE_INDEX_OUT_OF_RANGE);
        return 0;
    }
    return 1;
}

int CCalcEquGroupYueDangXiaoQuFa::DataChack() {
    if (m_nEquNum == 0) {
        return 0;
    }
    for (unsigned int i = 1; i <= m_nEquNum; ++i) {
        // An absent diagonal entry and a stored zero are refused alike; a NaN compares unequal and
        // passes.
        if (GP(i, i) == 0.0) {
            WriteMessage(QE_MESSAGE_SPARSE_DIAGONAL_ZERO);
            return 0;
        }
    }
    return 1;
}

int CCalcEquGroupYueDangXiaoQuFa::SP(unsigned int i, unsigned int j, double value) {
    // Only the row is checked here, which lets CalcValue() store under the solution key.
    if (i >= RowCount(m_nEquNum)) {
        throw std::invalid_argument("CCalcEquGroupYueDangXiaoQuFa: row beyond the row array");
    }
    m_arrParam[i].Set(static_cast<int>(j), value);
    return 1;
}

double CCalcEquGroupYueDangXiaoQuFa::GP(unsigned int i, unsigned int j) {
    if (i >= RowCount(m_nEquNum)) {
        throw std::invalid_argument("CCalcEquGroupYueDangXiaoQuFa: row beyond the row array");
    }
    // Preset so that an entry the row does not find reads as zero.
    double value = 0.0;
    m_arrParam[i].Get(static_cast<int>(j), value);
    return value;
}

void CCalcEquGroupYueDangXiaoQuFa::DP(unsigned int i, unsigned int j) {
    if (i >= RowCount(m_nEquNum)) {
        throw std::invalid_argument("CCalcEquGroupYueDangXiaoQuFa: row beyond the row array");
    }
    m_arrParam[i].Erase(static_cast<int>(j));
}
