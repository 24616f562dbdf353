// The sparse Gauss-Jordan solver: index checks, entry access, pre-check, solve and dump.
#include "equation_group/CCalcEquGroupYueDangXiaoQuFa.h"
#include "equation_group/sparse/SparseElimination.h"
#include "equation_group/sparse/SparseRow.h"
#include "support/DebugChannel.h"

#include <cstddef>
#include <stdexcept>

using quenmar::equation_group::SparseElimination;
using quenmar::equation_group::SparseRow;
using quenmar::platform::WriteDebugOutput;
using quenmar::platform::WriteDebugOutputFormat;

namespace {

// Where CalcValue() keeps x_i in row i. Coefficient columns must stay below it.
constexpr unsigned int kSolutionKey = 60000;

const wchar_t kRowIsZero[] = L"EQS:i的值不能小于等于零";
const wchar_t kIndexOutOfRange[] = L"EQS:i,j的值不合理";
const wchar_t kDiagonalIsZero[] = L"EQS:Aii不能为零";
const wchar_t kBadData[] = L"EQS:数据有问题";
// Takes two ints and a double in this order, hence the cast of the row number in CalcValue().
const wchar_t kZeroPivot[] =
    L"EQS:A%d%d : value:%lf   不能为零\uFF0C方程组中有可能有等价方程,解方程失败!";
const wchar_t kEntryDump[] = L"EQS:A%d%d = %lf";

// Equations are numbered from 1, so three of them need four rows, row 0 going unused. No equations
// give 0, matching the null array, so that the row checks in SP(), GP() and DP() refuse every
// index.
std::size_t RowCount(unsigned int n) {
    return n == 0 ? 0 : std::size_t(n) + 1;
}

// Runs in the constructor's initialiser list, before any row is allocated. With 60000 unknowns,
// the last coefficient column would share its key with the solution.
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
        m_arrParam = std::make_unique<SparseRow[]>(RowCount(n));
    }
}

// Defaulted here, where SparseRow is a complete type, as destroying the row array requires.
CCalcEquGroupYueDangXiaoQuFa::~CCalcEquGroupYueDangXiaoQuFa() = default;

int CCalcEquGroupYueDangXiaoQuFa::SetParam(unsigned int i, unsigned int j, double value) {
    if (!ChackIJ(i, j)) {
        return 0;
    }
    return SP(i, j, value);
}

// A result of 0 covers both a refused index and a row that reports no entry for the column.
int CCalcEquGroupYueDangXiaoQuFa::GetParam(unsigned int i, unsigned int j, double& value) {
    if (!ChackIJ(i, j)) {
        return 0;
    }
    return m_arrParam[i].Get(static_cast<int>(j), value) ? 1 : 0;
}

// SetParam() cannot write the key read here, as ChackIJ() holds j to the equation count, at most
// 59999.
int CCalcEquGroupYueDangXiaoQuFa::GetX(unsigned int i, double& x) {
    if (i == 0) {
        WriteDebugOutput(kRowIsZero);
        return 0;
    }
    if (i > m_nEquNum) {
        WriteDebugOutput(kIndexOutOfRange);
        return 0;
    }
    return m_arrParam[i].Get(static_cast<int>(kSolutionKey), x) ? 1 : 0;
}

// The elimination works on the solver's own rows and no copy of the coefficients is taken here, so
// a caller who needs them again has to set them again.
int CCalcEquGroupYueDangXiaoQuFa::CalcValue() {
    if (!DataChack()) {
        WriteDebugOutput(kBadData);
        return 0;
    }
    SparseElimination elimination(m_arrParam.get(), m_nEquNum);
    // Rows count from 1, which leaves 0 free to mean that no pivot failed.
    const unsigned int failed = elimination.Run();
    if (failed != 0) {
        const int index = static_cast<int>(failed);
        WriteDebugOutputFormat(kZeroPivot, index, index, GP(failed, failed));
        return 0;
    }
    for (unsigned int i = 1; i <= m_nEquNum; ++i) {
        // Each row is now read as A_ii * x_i = b_i, with b_i in column 0: a right side of 6 over a
        // diagonal of 2 stores 3 as x_i.
        SP(i, kSolutionKey, GP(i, 0) / GP(i, i));
    }
    return 1;
}

// The equation count stays, so the object can take another system of the same size.
void CCalcEquGroupYueDangXiaoQuFa::ReSetParam() {
    for (std::size_t i = 0; i < RowCount(m_nEquNum); ++i) {
        m_arrParam[i].Clear();
    }
}

void CCalcEquGroupYueDangXiaoQuFa::DebugOutInfo() {
    // Columns start at 1, so neither right sides nor solutions are written; 100 unknowns make
    // 10000 lines.
    for (unsigned int i = 1; i <= m_nEquNum; ++i) {
        for (unsigned int k = 1; k <= m_nEquNum; ++k) {
            WriteDebugOutputFormat(kEntryDump, static_cast<int>(i), static_cast<int>(k), GP(i, k));
        }
    }
}

// Only i is refused at 0, because column 0 is the right side. A negative argument wraps to a huge
// unsigned value and fails the upper bound.
int CCalcEquGroupYueDangXiaoQuFa::ChackIJ(unsigned int i, unsigned int j) {
    if (i == 0) {
        WriteDebugOutput(kRowIsZero);
        return 0;
    }
    if (i > m_nEquNum || j > m_nEquNum) {
        WriteDebugOutput(kIndexOutOfRange);
        return 0;
    }
    return 1;
}

int CCalcEquGroupYueDangXiaoQuFa::DataChack() {
    if (m_nEquNum == 0) {
        return 0;
    }
    for (unsigned int i = 1; i <= m_nEquNum; ++i) {
        // An exact comparison on the values as set; a diagonal that turns zero during the
        // elimination is reported by Run() instead.
        if (GP(i, i) == 0.0) {
            WriteDebugOutput(kDiagonalIsZero);
            return 0;
        }
    }
    return 1;
}

// Checks the row alone: the column must be free to be kSolutionKey, which ChackIJ() would refuse.
int CCalcEquGroupYueDangXiaoQuFa::SP(unsigned int i, unsigned int j, double value) {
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
    // The result for a column the row holds no value for, so absent coefficients read as zero and
    // DataChack() catches a diagonal never set.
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
