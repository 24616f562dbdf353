// Dense Gauss-Jordan solver: storage, index checks, pre-check, solution column and dump.
#include "equation_group/CCalcEquGroupYueDangXiaoQuFa2.h"
#include "equation/CalcEquation.h"
#include "equation_group/dense/DenseElimination.h"
#include "equation_group/dense/DenseSystemCopy.h"
#include "support/DebugChannel.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

using quenmar::platform::WriteMessage;

namespace {

// The largest n for which (n + 1) * (n + 2) fits a signed 32-bit integer.
constexpr unsigned int kMaxEquations = 46339;

// Valid only for n <= kMaxEquations; no product is formed before that check.
std::size_t ElementCount(unsigned int n) {
    // One row more than the n equations and two columns more than the n unknowns, so rows and
    // unknowns keep their 1-based numbers: column 0 holds the constant term, 1 to n the
    // coefficients, n + 1 the solution. For n = 3 that is 4 * 5 = 20 doubles.
    return (std::size_t(n) + 1) * (std::size_t(n) + 2);
}

double* AllocateMatrix(unsigned int n) {
    if (n == 0) {
        return nullptr;
    }
    if (n > kMaxEquations) {
        throw std::length_error("CCalcEquGroupYueDangXiaoQuFa2: more than 46339 unknowns");
    }
    // The trailing parentheses zero every element, so a new system reads as all zeros until it is
    // set.
    return new double[ElementCount(n)]();
}

double* CopyMatrix(const double* source, unsigned int n) {
    if (source == nullptr) {
        return nullptr;
    }
    // Left uninitialised because the copy below writes every element, the solution column
    // included.
    double* copy = new double[ElementCount(n)];
    std::copy(source, source + ElementCount(n), copy);
    return copy;
}

} // namespace

CCalcEquGroupYueDangXiaoQuFa2::CCalcEquGroupYueDangXiaoQuFa2(unsigned int n)
    : m_nEquNum(n), m_pParam(AllocateMatrix(n)), m_pCallFun(nullptr) {}

CCalcEquGroupYueDangXiaoQuFa2::CCalcEquGroupYueDangXiaoQuFa2(
    const CCalcEquGroupYueDangXiaoQuFa2& other)
    : m_nEquNum(other.m_nEquNum), m_pParam(CopyMatrix(other.m_pParam, other.m_nEquNum)),
      m_pCallFun(other.m_pCallFun) {}

CCalcEquGroupYueDangXiaoQuFa2&
CCalcEquGroupYueDangXiaoQuFa2::operator=(const CCalcEquGroupYueDangXiaoQuFa2& other) {
    if (this != &other) {
        // Allocate first: a failed copy leaves the target as it was.
        double* copy = CopyMatrix(other.m_pParam, other.m_nEquNum);
        delete[] m_pParam;
        m_pParam = copy;
        m_nEquNum = other.m_nEquNum;
        m_pCallFun = other.m_pCallFun;
    }
    return *this;
}

CCalcEquGroupYueDangXiaoQuFa2::~CCalcEquGroupYueDangXiaoQuFa2() {
    delete[] m_pParam;
}

// Column 0 sets the constant term of row i. The solution column n + 1 is refused by ChackIJ, so a
// stored solution stays as it was until the next solve or reset.
int CCalcEquGroupYueDangXiaoQuFa2::SetParam(unsigned int i, unsigned int j, double value) {
    if (!ChackIJ(i, j)) {
        return 0;
    }
    return SP(i, j, value);
}

int CCalcEquGroupYueDangXiaoQuFa2::GetParam(unsigned int i, unsigned int j, double& value) {
    if (!ChackIJ(i, j)) {
        return 0;
    }
    // Reached only after the check, so on failure the caller's variable keeps its value. After
    // CalcValue this reads the eliminated matrix, not the coefficients first set.
    value = GP(i, j);
    return 1;
}

int CCalcEquGroupYueDangXiaoQuFa2::GetX(unsigned int i, double& x) {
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

int CCalcEquGroupYueDangXiaoQuFa2::SetSystem(const double* a, std::size_t lda, const double* b) {
    const unsigned int n = m_nEquNum;
    if (n == 0) {
        return 1;
    }
    // The empty system has returned by now, so null pointers are refused only when there is
    // something to copy. A row distance below n would make the rows of the source overlap.
    if (a == nullptr || b == nullptr || lda < n) {
        return 0;
    }
    quenmar::equation_group::CopyRowMajorSystem(m_pParam, n, a, lda, b);
    return 1;
}

int CCalcEquGroupYueDangXiaoQuFa2::GetSolution(double* x) {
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

// Works in place and overwrites the coefficients. A refused system is left unchanged; for a zero
// diagonal, DataChack has already named the element before the message here.
int CCalcEquGroupYueDangXiaoQuFa2::CalcValue() {
    if (!DataChack()) {
        WriteMessage(m_nEquNum == 0 ? QE_MESSAGE_NOT_SOLVED_EMPTY_SYSTEM
                                    : QE_MESSAGE_NOT_SOLVED_ZERO_DIAGONAL);
        return 0;
    }
    // The kernel reads the callback at each report: it may be changed during the solve.
    quenmar::equation_group::EliminateDense(m_pParam, m_nEquNum,
                                            quenmar::equation_group::DenseProgress(&m_pCallFun));
    const unsigned int n = m_nEquNum;
    for (unsigned int i = 1; i <= n; ++i) {
        // Elimination does not scale the pivots to 1, so each unknown still needs this division: a
        // diagonal of 4 with a constant term of 12 gives 3.
        SP(i, n + 1, GP(i, 0) / GP(i, i));
    }
    return 1;
}

void CCalcEquGroupYueDangXiaoQuFa2::ReSetParam() {
    // The pointer is null exactly when the system has no equations. The size and the callback
    // survive a reset.
    if (m_pParam != nullptr) {
        std::fill(m_pParam, m_pParam + ElementCount(m_nEquNum), 0.0);
    }
}

void CCalcEquGroupYueDangXiaoQuFa2::DebugOutInfo() {
    WriteMessage(QE_MESSAGE_DUMP_HEADER);
    const unsigned int n = m_nEquNum;
    for (unsigned int i = 1; i <= n; ++i) {
        for (unsigned int j = 1; j <= n; ++j) {
            WriteMessage(QE_MESSAGE_DUMP_ENTRY, static_cast<int>(i), static_cast<int>(j), GP(i, j));
        }
    }
}

void CCalcEquGroupYueDangXiaoQuFa2::SetEquGroupCallFun(void (*callback)(int, int)) {
    m_pCallFun = callback;
}

int CCalcEquGroupYueDangXiaoQuFa2::ChackIJ(unsigned int i, unsigned int j) {
    if (i == 0) {
        WriteMessage(QE_MESSAGE_ROW_INDEX_ZERO);
        return 0;
    }
    // Column 0 passes, as it is the constant term. A negative argument converted to unsigned
    // becomes huge and fails here; with n = 0 every row fails, so SP and GP never meet the null
    // matrix through SetParam or GetParam.
    if (i > m_nEquNum || j > m_nEquNum) {
        WriteMessage(QE_MESSAGE_INDEX_OUT_OF_RANGE);
        return 0;
    }
    return 1;
}

// Looks at the diagonal only as it stands before elimination and stops at the first zero; later
// pivots are not foreseen.
int CCalcEquGroupYueDangXiaoQuFa2::DataChack() {
    const unsigned int n = m_nEquNum;
    if (n == 0) {
        return 0;
    }
    for (unsigned int i = 1; i <= n; ++i) {
        if (CalcEquation::DoubleIsZero(GP(i, i))) {
            WriteMessage(QE_MESSAGE_DENSE_DIAGONAL_ZERO, static_cast<int>(i), static_cast<int>(i));
            return 0;
        }
    }
    return 1;
}

int CCalcEquGroupYueDangXiaoQuFa2::SP(unsigned int i, unsigned int j, double value) {
    // No range check: callers keep i within n and j within n + 1. Rows are n + 2 wide, so for n =
    // 3 element (2, 3) lies at 2 * 5 + 3 = 13.
    m_pParam[std::size_t(i) * (std::size_t(m_nEquNum) + 2) + j] = value;
    return 1;
}

double CCalcEquGroupYueDangXiaoQuFa2::GP(unsigned int i, unsigned int j) {
    return m_pParam[std::size_t(i) * (std::size_t(m_nEquNum) + 2) + j];
}

void CCalcEquGroupYueDangXiaoQuFa2::DP(unsigned int i, unsigned int j) {
    m_pParam[std::size_t(i) * (std::size_t(m_nEquNum) + 2) + j] = 0.0;
}
