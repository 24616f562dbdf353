// Exhausted memory at the C interface: a function that would throw std::bad_alloc reports it
// instead (NULL and a status, a negated status, or a status), and the classes, in both forms,
// throw it again. This program replaces the global allocation functions, so it holds nothing else;
// the library's requests reach them where a program's symbols serve a shared library (ELF).
#include "equation_group/ReplacedAllocation.h"
#include "helpers/SolverClasses.h"

#include <QuenmarEquationsC.h>
#include <gtest/gtest.h>

#include <new>

namespace {

bool g_refusing = false;

// Every request fails while one of these lives.
class Refusing {
public:
    Refusing() { g_refusing = true; }
    ~Refusing() { g_refusing = false; }
    Refusing(const Refusing&) = delete;
    Refusing& operator=(const Refusing&) = delete;
};

double Linear(double x, void*, qe_equation*) {
    return x - 2.0;
}

class MemoryFailure : public ::testing::Test {
protected:
    void SetUp() override {
#if defined(_WIN32)
        GTEST_SKIP() << "the library's allocations do not pass through this program's operator new";
#endif
    }
};

TEST_F(MemoryFailure, CreatingReturnsNullWithTheStatus) {
    qe_status status = QE_OK;
    {
        Refusing refusing;
        EXPECT_EQ(qe_bisection_create(0.0, 1.0, 5, 50, 1e-9, Linear, nullptr, &status), nullptr);
        EXPECT_EQ(status, QE_ERROR_OUT_OF_MEMORY);
        status = QE_OK;
        EXPECT_EQ(qe_secant_create(0.0, 1.0, 5, 1e-9, Linear, nullptr, &status), nullptr);
        EXPECT_EQ(status, QE_ERROR_OUT_OF_MEMORY);
        status = QE_OK;
        EXPECT_EQ(qe_sparse_create(3, &status), nullptr);
        EXPECT_EQ(status, QE_ERROR_OUT_OF_MEMORY);
        status = QE_OK;
        EXPECT_EQ(qe_dense_create(3, &status), nullptr);
        EXPECT_EQ(status, QE_ERROR_OUT_OF_MEMORY);
        EXPECT_EQ(qe_dense_create(3, nullptr), nullptr);
    }

    qe_dense_system* dense = qe_dense_create(3, nullptr);
    qe_bisection* bisection = qe_bisection_create(0.0, 1.0, 5, 50, 1e-9, Linear, nullptr, nullptr);
    ASSERT_NE(dense, nullptr);
    ASSERT_NE(bisection, nullptr);
    {
        Refusing refusing;
        status = QE_OK;
        EXPECT_EQ(qe_dense_copy(dense, &status), nullptr);
        EXPECT_EQ(status, QE_ERROR_OUT_OF_MEMORY);
        status = QE_OK;
        EXPECT_EQ(qe_bisection_copy(bisection, &status), nullptr);
        EXPECT_EQ(status, QE_ERROR_OUT_OF_MEMORY);
        status = QE_OK;
        EXPECT_EQ(qe_equation_copy(qe_bisection_equation(bisection), &status), nullptr);
        EXPECT_EQ(status, QE_ERROR_OUT_OF_MEMORY);
    }
    qe_bisection_destroy(bisection);
    qe_dense_destroy(dense);
}

// The pivoting solver takes its factors' storage at its first solve.
TEST_F(MemoryFailure, PivotingSolveWithoutStorageKeepsTheSystem) {
    qe_status status = QE_OK;
    {
        Refusing refusing;
        EXPECT_EQ(qe_pivoting_create(3, &status), nullptr);
    }
    EXPECT_EQ(status, QE_ERROR_OUT_OF_MEMORY);
    qe_pivoting_system* system = qe_pivoting_create(2, nullptr);
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(qe_pivoting_set_param(system, 1, 2, 1.0), 1);
    ASSERT_EQ(qe_pivoting_set_param(system, 2, 1, 1.0), 1);
    ASSERT_EQ(qe_pivoting_set_param(system, 1, 0, 3.0), 1);
    int solve = 1;
    qe_status solve_status = QE_OK;
    {
        Refusing refusing;
        solve = qe_pivoting_calc_value(system);
        solve_status = qe_last_status();
    }
    EXPECT_EQ(solve, 0);
    EXPECT_EQ(solve_status, QE_ERROR_OUT_OF_MEMORY);
    double value = 0.0;
    EXPECT_EQ(qe_pivoting_get_param(system, 1, 0, &value), 1);
    EXPECT_EQ(value, 3.0);
    EXPECT_EQ(qe_pivoting_calc_value(system), 1);
    EXPECT_EQ(qe_pivoting_get_x(system, 2, &value), 1);
    EXPECT_EQ(value, 3.0);
    qe_pivoting_destroy(system);
}

TEST_F(MemoryFailure, OperationsReportTheStatus) {
    qe_sparse_system* sparse = qe_sparse_create(2, nullptr);
    ASSERT_NE(sparse, nullptr);
    ASSERT_EQ(qe_sparse_set_param(sparse, 1, 1, 4.0), 1);
    qe_dense_system* source = qe_dense_create(3, nullptr);
    qe_dense_system* target = qe_dense_create(2, nullptr);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    ASSERT_EQ(qe_dense_set_param(target, 2, 2, 7.0), 1);
    int set_param = -1;
    qe_status set_param_status = QE_OK;
    qe_status assign = QE_OK;
    qe_status assign_status = QE_OK;
    qe_status dump = QE_OK;
    {
        Refusing refusing; // a failed expectation allocates its message: check afterwards
        set_param = qe_sparse_set_param(sparse, 2, 2, 1.0);
        set_param_status = qe_last_status();
        assign = qe_dense_assign(target, source);
        assign_status = qe_last_status();
        dump = qe_sparse_debug_out_info(sparse); // its messages are formatted into new strings
    }
    // A failure is 0, never a value that reads as true; the reason is the last status.
    EXPECT_EQ(set_param, 0);
    EXPECT_EQ(set_param_status, QE_ERROR_OUT_OF_MEMORY);
    EXPECT_EQ(assign, QE_ERROR_OUT_OF_MEMORY);
    EXPECT_EQ(assign_status, QE_ERROR_OUT_OF_MEMORY);
    EXPECT_EQ(dump, QE_ERROR_OUT_OF_MEMORY);
    double value = 0.0;
    EXPECT_EQ(qe_sparse_get_param(sparse, 1, 1, &value), 1);
    EXPECT_EQ(value, 4.0); // kept through the failures
    EXPECT_EQ(qe_dense_get_param(target, 2, 2, &value), 1);
    EXPECT_EQ(value, 7.0); // the target of a failed assignment is as it was
    qe_dense_destroy(target);
    qe_dense_destroy(source);
    qe_sparse_destroy(sparse);
}

TEST_F(MemoryFailure, TheClassesThrowBadAlloc) {
    CCalcEquGroupYueDangXiaoQuFa sparse(2);
    CCalcEquGroupYueDangXiaoQuFa2 source(3);
    CCalcEquGroupYueDangXiaoQuFa2 target(2);
    ASSERT_EQ(target.SetParam(1, 1, 5.0), 1);
    {
        Refusing refusing;
        EXPECT_THROW(CCalcEquGroupYueDangXiaoQuFa{2}, std::bad_alloc);
        EXPECT_THROW(CCalcEquGroupYueDangXiaoQuFa2{2}, std::bad_alloc);
        EXPECT_THROW(CCalcEquGroupYueDangXiaoQuFa2{source}, std::bad_alloc);
        EXPECT_THROW(target = source, std::bad_alloc);
        EXPECT_THROW(sparse.SetParam(1, 1, 1.0), std::bad_alloc);
    }
    double value = 0.0;
    EXPECT_EQ(target.GetParam(1, 1, value), 1);
    EXPECT_EQ(value, 5.0);
    EXPECT_EQ(target.GetParam(2, 3, value), 0); // still 2 unknowns
    EXPECT_EQ(sparse.GetParam(1, 1, value), 0);
}

} // namespace

bool RefuseAllocation(std::size_t) {
    return g_refusing;
}
