// The six solver classes, SetDebugOutputSink, SetSolverThreadCount, the instruction-set cap and
// the messages' codes (<support/Messages.h>, which is inline over the C functions in both forms),
// declared exactly as <QuenmarEquations.h> declares them but implemented inline over the C
// functions of <QuenmarEquationsC.h>. A program built against this header links only C names, so
// it may be built by another compiler than the library (MSVC code against the MinGW-built DLL,
// say). Link the CMake target QuenmarEquations::OverC.
//
// The protected fields of the single-equation classes live in the object, as in the library's
// classes: what a derived class writes into them is honoured by the next solve, and by the
// running solve after each return from CalcFunValue(). An exception thrown by CalcFunValue() ends
// the solve at once and leaves ClacValue() (or CalcYouGenQuJian()) as it would with the
// library's classes. The progress callback and the sink are called across the C interface and
// must not throw. Each object holds a handle of the C interface, which its constructor allocates:
// unlike the library's, the single-equation constructors may throw std::bad_alloc.
#pragma once

/// \file
/// \brief The six solver classes, SetDebugOutputSink() and SetSolverThreadCount(), declared as
///        <QuenmarEquations.h> declares them, inline over <QuenmarEquationsC.h>. The API reference
///        describes them once, from <QuenmarEquations.h>.

#if defined(QUENMAR_EQUATIONS_NATIVE_CLASSES)
#error                                                                                             \
    "<QuenmarEquationsOverC.h> declares the same classes as <QuenmarEquations.h>: include only one of the two in a translation unit"
#endif
#define QUENMAR_EQUATIONS_OVER_C

#include "QuenmarEquationsC.h"
#include "support/Messages.h"

#include <cstddef>
#include <exception>
#include <new>
#include <stdexcept>

namespace quenmar::over_c {

[[noreturn]] inline void Throw(qe_status status) {
    switch (status) {
    case QE_ERROR_OUT_OF_MEMORY:
        throw std::bad_alloc();
    case QE_ERROR_TOO_MANY_UNKNOWNS:
        throw std::length_error(qe_status_text(status));
    default:
        throw std::runtime_error(qe_status_text(status));
    }
}

// A failure that the library's classes report by an exception; the others are a result of 0.
inline bool Thrown(qe_status status) {
    return status == QE_ERROR_OUT_OF_MEMORY || status == QE_ERROR_TOO_MANY_UNKNOWNS ||
           status == QE_ERROR_INTERNAL || status == QE_ERROR_ABORTED;
}

// The status is read after the call that made the handle has written it.
template <class Handle> Handle* Made(Handle* handle, const qe_status& status) {
    if (handle == nullptr) {
        Throw(status);
    }
    return handle;
}

inline int Result(int result) {
    if (result == 0 && Thrown(qe_last_status())) {
        Throw(qe_last_status());
    }
    return result;
}

inline void Done(qe_status status) {
    if (Thrown(status)) {
        Throw(status);
    }
}

} // namespace quenmar::over_c

/// \brief Receives one diagnostic message of the library (see <support/DebugOutput.h>).
typedef void (*DebugOutputSink)(const wchar_t* text);

/// \brief Installs \p sink for every diagnostic message; nullptr restores the default.
/// \returns the sink installed before, nullptr when that was the default.
inline DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) {
    return qe_set_debug_output_sink(sink);
}

/// \brief Sets how many threads each linear solve from now on may use (see
/// <support/ThreadCount.h>). \returns the count set before by this function, 0 when none was.
inline int SetSolverThreadCount(int count) {
    return qe_set_solver_thread_count(count);
}

/// \brief Caps the instruction set of the linear solves from now on (see
/// <support/SolverInstructionSet.h>). \returns the cap set before by this function, 0 when none
/// was.
inline int SetSolverInstructionSetCap(int cap) {
    return qe_set_solver_instruction_set_cap(cap);
}

/// \brief The instruction set the linear solvers use now: 1 portable, 2 AVX2, 3 AVX-512.
inline int GetSolverInstructionSet() {
    return qe_solver_instruction_set();
}

class CalcEquationErFenFa;
class CalcEquationQuJianChaZhiFa;
class CalcEquationXuanQueFa;

/// \brief Base of every single-equation solver (see <equation/CalcEquation.h>).
class CalcEquation {
public:
    CalcEquation() : m_dEps(1e-9), m_nError(0) {}
    CalcEquation(const CalcEquation& other) : m_dEps(other.m_dEps), m_nError(other.m_nError) {}
    CalcEquation& operator=(const CalcEquation& other) {
        m_dEps = other.m_dEps;
        m_nError = other.m_nError;
        return *this;
    }
    virtual ~CalcEquation() { qe_equation_destroy(handle_); }

    virtual double CalcFunValue(double x) = 0;
    virtual int ClacValue(double& x) = 0;

    void SetError() { m_nError = 1; }
    void ReSetError() { m_nError = 0; }
    int NoError() const { return m_nError == 0 ? 1 : 0; }

    int CalcYouGenQuJian(double start, double step, int count, double& first_end,
                         double& second_end) {
        if (handle_ == nullptr) {
            qe_status status = QE_OK;
            handle_ = quenmar::over_c::Made(
                qe_equation_create(&Evaluate, &Solve, static_cast<CalcEquation*>(this), &status),
                status);
        }
        PushState();
        return Finish(
            qe_equation_calc_you_gen_qu_jian(handle_, start, step, count, &first_end, &second_end));
    }

    static int DoubleIsZero(double x) { return qe_double_is_zero(x); }
    static int DoubleIsEquality(double a, double b) { return qe_double_is_equality(a, b); }
    static int DoubleIsInt(double x) { return qe_double_is_int(x); }
    static int PowIsSuc(double a, double b) { return qe_pow_is_suc(a, b); }
    static double DoubleFormat(double x, unsigned int decimals) {
        return qe_double_format(x, decimals);
    }

protected:
    double m_dEps;
    int m_nError;

private:
    friend class CalcEquationErFenFa;
    friend class CalcEquationQuJianChaZhiFa;
    friend class CalcEquationXuanQueFa;

    // The solver's own handle, set by the derived class's constructor, or made at the first
    // bracket search of a class derived from this one directly.
    void Attach(qe_equation* handle, void (*push_fields)(CalcEquation&)) {
        handle_ = handle;
        push_fields_ = push_fields;
    }

    // What the C side reads: the fields as they are now.
    void PushState() {
        qe_equation_set_eps(handle_, m_dEps);
        qe_equation_set_error_flag(handle_, m_nError);
        if (push_fields_ != nullptr) {
            push_fields_(*this);
        }
    }

    // The result of a solve, or the exception that f threw during it.
    int Finish(int result) {
        if (pending_) {
            std::exception_ptr pending = pending_;
            pending_ = nullptr;
            std::rethrow_exception(pending);
        }
        return quenmar::over_c::Result(result);
    }

    static double Evaluate(double x, void* user, qe_equation* equation) {
        CalcEquation& self = *static_cast<CalcEquation*>(user);
        try {
            const double value = self.CalcFunValue(x);
            self.PushState();
            return value;
        } catch (...) {
            self.pending_ = std::current_exception();
            qe_equation_abort(equation);
            return 0.0;
        }
    }

    // Only a C caller holding this handle would solve through it.
    static int Solve(double* x, void* user, qe_equation*) {
        CalcEquation& self = *static_cast<CalcEquation*>(user);
        try {
            return self.ClacValue(*x);
        } catch (...) {
            return 0;
        }
    }

    qe_equation* handle_ = nullptr;
    void (*push_fields_)(CalcEquation&) = nullptr;
    std::exception_ptr pending_;
};

/// \brief Bisection solver (see <equation/CalcEquationErFenFa.h>).
class CalcEquationErFenFa : public CalcEquation {
public:
    CalcEquationErFenFa(double start, double step, int step_count, int max_iter, double eps)
        : m_dStart(start), m_dStep(step), m_nStepNum(step_count), m_nMaxIter(max_iter) {
        m_dEps = eps;
        MakeHandle();
    }
    CalcEquationErFenFa(const CalcEquationErFenFa& other)
        : CalcEquation(other), m_dStart(other.m_dStart), m_dStep(other.m_dStep),
          m_nStepNum(other.m_nStepNum), m_nMaxIter(other.m_nMaxIter) {
        MakeHandle();
    }
    CalcEquationErFenFa& operator=(const CalcEquationErFenFa& other) {
        CalcEquation::operator=(other);
        m_dStart = other.m_dStart;
        m_dStep = other.m_dStep;
        m_nStepNum = other.m_nStepNum;
        m_nMaxIter = other.m_nMaxIter;
        return *this;
    }
    ~CalcEquationErFenFa() override {}

    int ClacValue(double& x) override {
        PushState();
        return Finish(qe_bisection_clac_value(solver_, &x));
    }

    int isExistYouGenQuJian() {
        PushState();
        return Finish(qe_bisection_is_exist_you_gen_qu_jian(solver_));
    }

protected:
    double m_dStart;
    double m_dStep;
    int m_nStepNum;
    int m_nMaxIter;

private:
    void MakeHandle() {
        qe_status status = QE_OK;
        solver_ = quenmar::over_c::Made(
            qe_bisection_create(m_dStart, m_dStep, m_nStepNum, m_nMaxIter, m_dEps, &Evaluate,
                                static_cast<CalcEquation*>(this), &status),
            status);
        Attach(qe_bisection_equation(solver_), &PushFields);
    }

    static void PushFields(CalcEquation& base) {
        CalcEquationErFenFa& self = static_cast<CalcEquationErFenFa&>(base);
        qe_bisection_set_parameters(self.solver_, self.m_dStart, self.m_dStep, self.m_nStepNum,
                                    self.m_nMaxIter);
    }

    qe_bisection* solver_ = nullptr; // owned through the base's handle
};

/// \brief Bracketed interpolation solver (see <equation/CalcEquationQuJianChaZhiFa.h>).
class CalcEquationQuJianChaZhiFa : public CalcEquation {
public:
    CalcEquationQuJianChaZhiFa(double a, double b, int max_eval, double x_eps, double f_eps)
        : m_nSearch(0), m_dA(a), m_dB(b), m_dStart(0.0), m_dStep(0.0), m_nStepNum(0),
          m_nMaxEval(max_eval), m_dXEps(x_eps) {
        m_dEps = f_eps;
        MakeHandle();
    }
    CalcEquationQuJianChaZhiFa(double start, double step, int step_count, int max_eval,
                               double x_eps, double f_eps)
        : m_nSearch(1), m_dA(0.0), m_dB(0.0), m_dStart(start), m_dStep(step),
          m_nStepNum(step_count), m_nMaxEval(max_eval), m_dXEps(x_eps) {
        m_dEps = f_eps;
        MakeHandle();
    }
    CalcEquationQuJianChaZhiFa(const CalcEquationQuJianChaZhiFa& other) : CalcEquation(other) {
        CopyFields(other);
        MakeHandle();
    }
    CalcEquationQuJianChaZhiFa& operator=(const CalcEquationQuJianChaZhiFa& other) {
        CalcEquation::operator=(other);
        CopyFields(other);
        return *this;
    }
    ~CalcEquationQuJianChaZhiFa() override {}

    void InitQuJian(double a, double b) {
        m_nSearch = 0;
        m_dA = a;
        m_dB = b;
    }
    void InitSearch(double start, double step, int step_count) {
        m_nSearch = 1;
        m_dStart = start;
        m_dStep = step;
        m_nStepNum = step_count;
    }
    void InitTolerance(int max_eval, double x_eps, double f_eps) {
        m_nMaxEval = max_eval;
        m_dXEps = x_eps;
        m_dEps = f_eps;
    }

    int ClacValue(double& x) override {
        PushState();
        const int result = qe_bracketed_clac_value(solver_, &x);
        // The report is read after the verdict, whose status the reading would replace.
        int finished = 0;
        try {
            finished = Finish(result);
        } catch (...) {
            PullReport();
            throw;
        }
        PullReport();
        return finished;
    }

    long long GetFunCallNum() const { return m_nFunCallNum; }
    int GetYouGenQuJian(double& a, double& b) const {
        if (!m_nHasQuJian) {
            return 0;
        }
        a = m_dLastA;
        b = m_dLastB;
        return 1;
    }
    int GetBestValue(double& x, double& fx) const {
        if (!m_nHasBest) {
            return 0;
        }
        x = m_dBestX;
        fx = m_dBestF;
        return 1;
    }

protected:
    int m_nSearch;
    double m_dA;
    double m_dB;
    double m_dStart;
    double m_dStep;
    int m_nStepNum;
    int m_nMaxEval;
    double m_dXEps;

    long long m_nFunCallNum = 0;
    int m_nHasQuJian = 0;
    double m_dLastA = 0.0;
    double m_dLastB = 0.0;
    int m_nHasBest = 0;
    double m_dBestX = 0.0;
    double m_dBestF = 0.0;

private:
    void CopyFields(const CalcEquationQuJianChaZhiFa& other) {
        m_nSearch = other.m_nSearch;
        m_dA = other.m_dA;
        m_dB = other.m_dB;
        m_dStart = other.m_dStart;
        m_dStep = other.m_dStep;
        m_nStepNum = other.m_nStepNum;
        m_nMaxEval = other.m_nMaxEval;
        m_dXEps = other.m_dXEps;
        m_nFunCallNum = other.m_nFunCallNum;
        m_nHasQuJian = other.m_nHasQuJian;
        m_dLastA = other.m_dLastA;
        m_dLastB = other.m_dLastB;
        m_nHasBest = other.m_nHasBest;
        m_dBestX = other.m_dBestX;
        m_dBestF = other.m_dBestF;
    }

    void MakeHandle() {
        qe_status status = QE_OK;
        solver_ = quenmar::over_c::Made(
            qe_bracketed_create(m_dA, m_dB, m_nMaxEval, m_dXEps, m_dEps, &Evaluate,
                                static_cast<CalcEquation*>(this), &status),
            status);
        Attach(qe_bracketed_equation(solver_), &PushFields);
    }

    static void PushFields(CalcEquation& base) {
        CalcEquationQuJianChaZhiFa& self = static_cast<CalcEquationQuJianChaZhiFa&>(base);
        qe_bracketed_set_parameters(self.solver_, self.m_nSearch, self.m_dA, self.m_dB,
                                    self.m_dStart, self.m_dStep, self.m_nStepNum, self.m_nMaxEval,
                                    self.m_dXEps);
    }

    // What the solve reported, read back into this object's own fields.
    void PullReport() {
        m_nFunCallNum = qe_bracketed_get_fun_call_num(solver_);
        m_nHasQuJian = qe_bracketed_get_you_gen_qu_jian(solver_, &m_dLastA, &m_dLastB);
        m_nHasBest = qe_bracketed_get_best_value(solver_, &m_dBestX, &m_dBestF);
    }

    qe_bracketed* solver_ = nullptr; // owned through the base's handle
};

/// \brief Secant solver (see <equation/CalcEquationXuanQueFa.h>).
class CalcEquationXuanQueFa : public CalcEquation {
public:
    CalcEquationXuanQueFa(double x0, double x1, int max_iter, double x_eps)
        : m_dX0(x0), m_dX1(x1), m_dXEps(x_eps), m_nMaxIter(max_iter) {
        MakeHandle();
    }
    CalcEquationXuanQueFa(const CalcEquationXuanQueFa& other)
        : CalcEquation(other), m_dX0(other.m_dX0), m_dX1(other.m_dX1), m_dXEps(other.m_dXEps),
          m_nMaxIter(other.m_nMaxIter) {
        MakeHandle();
    }
    CalcEquationXuanQueFa& operator=(const CalcEquationXuanQueFa& other) {
        CalcEquation::operator=(other);
        m_dX0 = other.m_dX0;
        m_dX1 = other.m_dX1;
        m_dXEps = other.m_dXEps;
        m_nMaxIter = other.m_nMaxIter;
        return *this;
    }
    ~CalcEquationXuanQueFa() override {}

    void InitData(double x0, double x1, int max_iter, double x_eps) {
        m_dX0 = x0;
        m_dX1 = x1;
        m_nMaxIter = max_iter;
        m_dXEps = x_eps;
    }

    int ClacValue(double& x) override {
        PushState();
        return Finish(qe_secant_clac_value(solver_, &x));
    }

protected:
    double m_dX0;
    double m_dX1;
    double m_dXEps;
    int m_nMaxIter;

private:
    void MakeHandle() {
        qe_status status = QE_OK;
        solver_ =
            quenmar::over_c::Made(qe_secant_create(m_dX0, m_dX1, m_nMaxIter, m_dXEps, &Evaluate,
                                                   static_cast<CalcEquation*>(this), &status),
                                  status);
        Attach(qe_secant_equation(solver_), &PushFields);
    }

    static void PushFields(CalcEquation& base) {
        CalcEquationXuanQueFa& self = static_cast<CalcEquationXuanQueFa&>(base);
        qe_secant_init_data(self.solver_, self.m_dX0, self.m_dX1, self.m_nMaxIter, self.m_dXEps);
    }

    qe_secant* solver_ = nullptr; // owned through the base's handle
};

/// \brief Sparse Gauss-Jordan solver (see <equation_group/CCalcEquGroupYueDangXiaoQuFa.h>).
class CCalcEquGroupYueDangXiaoQuFa {
public:
    explicit CCalcEquGroupYueDangXiaoQuFa(unsigned int n) {
        qe_status status = QE_OK;
        system_ = quenmar::over_c::Made(qe_sparse_create(n, &status), status);
    }
    CCalcEquGroupYueDangXiaoQuFa(const CCalcEquGroupYueDangXiaoQuFa&) = delete;
    CCalcEquGroupYueDangXiaoQuFa& operator=(const CCalcEquGroupYueDangXiaoQuFa&) = delete;
    virtual ~CCalcEquGroupYueDangXiaoQuFa() { qe_sparse_destroy(system_); }

    int SetParam(unsigned int i, unsigned int j, double value) {
        return quenmar::over_c::Result(qe_sparse_set_param(system_, i, j, value));
    }
    int GetParam(unsigned int i, unsigned int j, double& value) {
        return quenmar::over_c::Result(qe_sparse_get_param(system_, i, j, &value));
    }
    int GetX(unsigned int i, double& x) {
        return quenmar::over_c::Result(qe_sparse_get_x(system_, i, &x));
    }
    int SetEntries(const unsigned int* rows, const unsigned int* columns, const double* values,
                   std::size_t count) {
        return quenmar::over_c::Result(
            qe_sparse_set_entries(system_, rows, columns, values, count));
    }
    int GetSolution(double* x) {
        return quenmar::over_c::Result(qe_sparse_get_solution(system_, x));
    }
    int CalcValue() { return quenmar::over_c::Result(qe_sparse_calc_value(system_)); }
    void ReSetParam() { quenmar::over_c::Done(qe_sparse_reset_param(system_)); }
    void DebugOutInfo() { quenmar::over_c::Done(qe_sparse_debug_out_info(system_)); }

private:
    qe_sparse_system* system_;
};

/// \brief Dense Gauss-Jordan solver (see <equation_group/CCalcEquGroupYueDangXiaoQuFa2.h>).
class CCalcEquGroupYueDangXiaoQuFa2 {
public:
    explicit CCalcEquGroupYueDangXiaoQuFa2(unsigned int n) {
        qe_status status = QE_OK;
        system_ = quenmar::over_c::Made(qe_dense_create(n, &status), status);
    }
    CCalcEquGroupYueDangXiaoQuFa2(const CCalcEquGroupYueDangXiaoQuFa2& other) {
        qe_status status = QE_OK;
        system_ = quenmar::over_c::Made(qe_dense_copy(other.system_, &status), status);
    }
    CCalcEquGroupYueDangXiaoQuFa2& operator=(const CCalcEquGroupYueDangXiaoQuFa2& other) {
        quenmar::over_c::Done(qe_dense_assign(system_, other.system_));
        return *this;
    }
    virtual ~CCalcEquGroupYueDangXiaoQuFa2() { qe_dense_destroy(system_); }

    int SetParam(unsigned int i, unsigned int j, double value) {
        return quenmar::over_c::Result(qe_dense_set_param(system_, i, j, value));
    }
    int GetParam(unsigned int i, unsigned int j, double& value) {
        return quenmar::over_c::Result(qe_dense_get_param(system_, i, j, &value));
    }
    int GetX(unsigned int i, double& x) {
        return quenmar::over_c::Result(qe_dense_get_x(system_, i, &x));
    }
    int SetSystem(const double* a, std::size_t lda, const double* b) {
        return quenmar::over_c::Result(qe_dense_set_system(system_, a, lda, b));
    }
    int GetSolution(double* x) {
        return quenmar::over_c::Result(qe_dense_get_solution(system_, x));
    }
    int CalcValue() { return quenmar::over_c::Result(qe_dense_calc_value(system_)); }
    void ReSetParam() { quenmar::over_c::Done(qe_dense_reset_param(system_)); }
    void DebugOutInfo() { quenmar::over_c::Done(qe_dense_debug_out_info(system_)); }
    void SetEquGroupCallFun(void (*callback)(int, int)) {
        qe_dense_set_equ_group_call_fun(system_, callback);
    }

private:
    qe_dense_system* system_;
};

/// \brief Dense solver with partial pivoting (see <equation_group/CCalcEquGroupLieZhuYuanFa.h>).
class CCalcEquGroupLieZhuYuanFa {
public:
    explicit CCalcEquGroupLieZhuYuanFa(unsigned int n) {
        qe_status status = QE_OK;
        system_ = quenmar::over_c::Made(qe_pivoting_create(n, &status), status);
    }
    CCalcEquGroupLieZhuYuanFa(const CCalcEquGroupLieZhuYuanFa& other) {
        qe_status status = QE_OK;
        system_ = quenmar::over_c::Made(qe_pivoting_copy(other.system_, &status), status);
    }
    CCalcEquGroupLieZhuYuanFa& operator=(const CCalcEquGroupLieZhuYuanFa& other) {
        quenmar::over_c::Done(qe_pivoting_assign(system_, other.system_));
        return *this;
    }
    virtual ~CCalcEquGroupLieZhuYuanFa() { qe_pivoting_destroy(system_); }

    int SetParam(unsigned int i, unsigned int j, double value) {
        return quenmar::over_c::Result(qe_pivoting_set_param(system_, i, j, value));
    }
    int GetParam(unsigned int i, unsigned int j, double& value) {
        return quenmar::over_c::Result(qe_pivoting_get_param(system_, i, j, &value));
    }
    int GetX(unsigned int i, double& x) {
        return quenmar::over_c::Result(qe_pivoting_get_x(system_, i, &x));
    }
    int SetSystem(const double* a, std::size_t lda, const double* b) {
        return quenmar::over_c::Result(qe_pivoting_set_system(system_, a, lda, b));
    }
    int GetSolution(double* x) {
        return quenmar::over_c::Result(qe_pivoting_get_solution(system_, x));
    }
    int CalcValue() { return quenmar::over_c::Result(qe_pivoting_calc_value(system_)); }
    int ReCalcValue() { return quenmar::over_c::Result(qe_pivoting_recalc_value(system_)); }
    void ReSetParam() { quenmar::over_c::Done(qe_pivoting_reset_param(system_)); }
    void DebugOutInfo() { quenmar::over_c::Done(qe_pivoting_debug_out_info(system_)); }
    void SetEquGroupCallFun(void (*callback)(int, int)) {
        qe_pivoting_set_equ_group_call_fun(system_, callback);
    }
    int GetRowOrder(unsigned int i, unsigned int& equation) {
        return quenmar::over_c::Result(qe_pivoting_get_row_order(system_, i, &equation));
    }
    int GetRCond(double& rcond) {
        return quenmar::over_c::Result(qe_pivoting_get_rcond(system_, &rcond));
    }
    int GetPivotGrowth(double& growth) {
        return quenmar::over_c::Result(qe_pivoting_get_pivot_growth(system_, &growth));
    }

private:
    qe_pivoting_system* system_;
};
